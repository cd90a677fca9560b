#include "engine/texture_cache.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/asset_root.h"
#include "engine/log.h"
#include "engine/backends/sdl/rgba_pixels.h"

namespace engine {

bool decode_image(const std::string& path, int& width, int& height,
                  std::vector<std::uint8_t>* pixels) {
  if (path.empty()) return false;
  return take_rgba_pixels(IMG_Load(path.c_str()), width, height, pixels);
}

TextureCache& TextureCache::get() {
  static TextureCache cache;
  return cache;
}

bool TextureCache::decode(Texture& t) {
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
  if (!decode_image(asset_path(t.file), w, h, &pixels)) return false;
  t.width = w;
  t.height = h;
  if (keep_pixels_) t.pixels = std::move(pixels);
  ++t.generation;
  t.gl_name = 0;
  return true;
}

std::shared_ptr<Texture> TextureCache::load(std::string_view file) {
  std::string key(file);
  if (auto it = textures_.find(key); it != textures_.end()) {
    if (auto live = it->second.lock()) return live;
  }
  if (failed_.contains(key)) return nullptr;
  if (std::find(requested_.begin(), requested_.end(), key) == requested_.end())
    requested_.push_back(key);
  auto t = std::make_shared<Texture>();
  t->file = key;
  if (!decode(*t)) {
    failed_[key] = true;
    log("warning: cannot load image \"%s\"", key.c_str());
    return nullptr;
  }
  textures_[key] = t;
  return t;
}

void TextureCache::reload_all() {
  ++reloads_;
  std::erase_if(textures_, [](const auto& entry) { return entry.second.expired(); });
  for (auto& [name, weak] : textures_)
    if (auto t = weak.lock()) decode(*t);
}

std::size_t TextureCache::live_count() const {
  return static_cast<std::size_t>(std::count_if(textures_.begin(), textures_.end(),
                                                [](const auto& e) { return !e.second.expired(); }));
}

std::vector<std::string> TextureCache::files_in_use() const {
  std::vector<std::string> files;
  for (const auto& [name, weak] : textures_)
    if (!weak.expired()) files.push_back(name);
  return files;
}

void TextureCache::release_unused() {
  std::erase_if(textures_, [](const auto& entry) { return entry.second.expired(); });
}

void TextureCache::clear() {
  textures_.clear();
  failed_.clear();
  requested_.clear();
  reloads_ = 0;
}

}  // namespace engine
