#include "engine/font.h"

#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "engine/asset_root.h"
#include "engine/log.h"
#include "engine/rgba_pixels.h"

namespace engine {
namespace {

struct FontTable {
  std::map<std::pair<std::string, int>, TTF_Font*> open;
  std::map<std::pair<std::string, int>, bool> failed;
  ~FontTable() {
    for (auto& [key, f] : open) TTF_CloseFont(f);
  }
};

FontTable& fonts() {
  static FontTable table;
  return table;
}

TTF_Font* font_for(std::string_view file, int size) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  auto key = std::make_pair(std::string(file), size);
  auto& table = fonts();
  if (auto it = table.open.find(key); it != table.open.end()) return it->second;
  if (table.failed.contains(key)) return nullptr;
  TTF_Font* f = nullptr;
  const std::string path = asset_path(file);
  if (!path.empty()) f = TTF_OpenFont(path.c_str(), size);
  if (!f) {
    table.failed[key] = true;
    log("warning: cannot load font \"%s\"", key.first.c_str());
    return nullptr;
  }
  table.open[key] = f;
  return f;
}

}  // namespace

Size measure_text(std::string_view font_file, int size, std::string_view text) {
  TTF_Font* f = font_for(font_file, size);
  if (!f) return {};
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return {};
  return {static_cast<float>(w), static_cast<float>(h)};
}

TextImage render_text(std::string_view font_file, int size, std::string_view text) {
  TextImage image;
  TTF_Font* f = font_for(font_file, size);
  if (!f || text.empty()) return image;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::string(text).c_str(), {255, 255, 255, 255});
  if (!take_rgba_pixels(s, image.width, image.height, &image.pixels)) return TextImage{};
  return image;
}

void close_fonts() {
  for (auto& [key, f] : fonts().open) TTF_CloseFont(f);
  fonts().open.clear();
  fonts().failed.clear();
}

}  // namespace engine
