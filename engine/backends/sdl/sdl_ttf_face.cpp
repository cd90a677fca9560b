#include "engine/backends/sdl/sdl_ttf_face.h"

#include <SDL_ttf.h>

#include "engine/backends/sdl/rgba_pixels.h"

namespace engine {

std::unique_ptr<SdlTtfFace> SdlTtfFace::open(const std::string& path, int size) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  TTF_Font* f = TTF_OpenFont(path.c_str(), size);
  if (!f) return nullptr;
  return std::make_unique<SdlTtfFace>(f);
}

SdlTtfFace::~SdlTtfFace() {
  if (TTF_WasInit()) TTF_CloseFont(font_);
}

Size SdlTtfFace::measure(std::string_view text) {
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, std::string(text).c_str(), &w, &h) != 0) return {};
  return {static_cast<float>(w), static_cast<float>(h)};
}

TextImage SdlTtfFace::render(std::string_view text) {
  TextImage image;
  if (text.empty()) return image;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font_, std::string(text).c_str(), {255, 255, 255, 255});
  if (!take_rgba_pixels(s, image.width, image.height, &image.pixels)) return TextImage{};
  return image;
}

}  // namespace engine
