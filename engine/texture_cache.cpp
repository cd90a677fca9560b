#include "engine/texture_cache.h"

#include <algorithm>

#include "engine/asset_root.h"
#include "engine/image_generation.h"
#include "engine/log.h"
#include "engine/pack/image_decode.h"
#include "engine/pack/pack_file.h"

namespace engine {

TextureCache& TextureCache::get() {
  static TextureCache cache;
  return cache;
}

bool TextureCache::decode(Texture& t, std::string* error) {
  PixelBuffer pixels;  // the decoder's own buffer: no copy
  int w = 0, h = 0;
  ++decodes_;
  std::vector<std::uint8_t> bytes;
  if (!read_pack_file(asset_root(), t.file, kMaxImageFileBytes, bytes, error) ||
      !decode_png(bytes.data(), bytes.size(), w, h, &pixels, error))
    return false;
  t.width = w;
  t.height = h;
  if (keep_pixels()) t.pixels = std::move(pixels);
  t.generation = new_image_generation();
  return true;
}

namespace {
std::size_t bytes_of(const Texture& t) {
  return static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
}
}  // namespace

std::shared_ptr<Texture> TextureCache::load(std::string_view file) {
  std::string key(file);
  if (auto it = textures_.find(key); it != textures_.end()) {
    if (auto live = it->second.texture.lock()) {
      it->second.kept = live;
      it->second.last_used = ++loads_;
      return live;
    }
  }
  if (failed_.contains(key)) return nullptr;
  if (std::find(requested_.begin(), requested_.end(), key) == requested_.end())
    requested_.push_back(key);
  auto t = std::make_shared<Texture>();
  t->file = key;
  std::string error;
  if (!decode(*t, &error)) {
    failed_[key] = true;
    log("warning: cannot load image \"%s\": %s", key.c_str(), error.c_str());
    return nullptr;
  }
  textures_[key] = {t, t, ++loads_};
  trim();
  return t;
}

void TextureCache::set_budget(std::size_t bytes) {
  budget_ = bytes;
  trim();
}

void TextureCache::trim() {
  trim_to(budget_);
}

void TextureCache::trim_to(std::size_t bytes) {
  std::vector<Entry*> idle;
  ++loads_;
  for (auto& [name, e] : textures_) {
    if (unused(e))
      idle.push_back(&e);
    else if (!e.texture.expired())
      e.last_used = loads_;  // in use until now
  }
  std::sort(idle.begin(), idle.end(),
            [](const Entry* a, const Entry* b) { return a->last_used > b->last_used; });
  std::size_t kept = 0;
  for (Entry* e : idle) {
    const std::size_t size = bytes_of(*e->kept);
    if (kept + size <= bytes)
      kept += size;
    else
      e->kept.reset();
  }
  std::erase_if(textures_, [](const auto& entry) { return entry.second.texture.expired(); });
}

std::size_t TextureCache::kept_bytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, e] : textures_)
    if (unused(e)) bytes += bytes_of(*e.kept);
  return bytes;
}

void TextureCache::reload_all() {
  ++reloads_;
  // Unused images would need decoding now for a surface that may never show them.
  trim_to(0);
  std::string error;
  for (auto& [name, e] : textures_) {
    auto t = e.texture.lock();
    if (t && !decode(*t, &error))
      log("warning: cannot load image \"%s\" for the new surface: %s", name.c_str(), error.c_str());
  }
}

std::size_t TextureCache::live_count() const {
  return static_cast<std::size_t>(std::count_if(
      textures_.begin(), textures_.end(),
      [](const auto& entry) { return !entry.second.texture.expired() && !unused(entry.second); }));
}

std::vector<std::string> TextureCache::files_in_use() const {
  std::vector<std::string> files;
  for (const auto& [name, e] : textures_)
    if (!e.texture.expired() && !unused(e)) files.push_back(name);
  return files;
}

void TextureCache::release_unused() {
  trim_to(0);
}

void TextureCache::clear() {
  textures_.clear();
  failed_.clear();
  requested_.clear();
  reloads_ = 0;
  loads_ = 0;
}

}  // namespace engine
