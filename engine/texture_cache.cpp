#include "engine/texture_cache.h"

#include <algorithm>
#include <chrono>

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
  std::vector<std::uint8_t> bytes = std::move(t.encoded);
  t.encoded = {};
  if ((bytes.empty() && !read_pack_file(asset_root(), t.file, kMaxImageFileBytes, bytes, error)) ||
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

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Frames an image too large for any frame's slice waits before it is decoded all the same.
constexpr int kPatienceFrames = 30;
}  // namespace

std::shared_ptr<Texture> TextureCache::make(const std::string& key, bool defer) {
  auto t = std::make_shared<Texture>();
  t->file = key;
  std::string error;
  bool ok = false;
  if (defer) {
    ok = read_pack_file(asset_root(), key, kMaxImageFileBytes, t->encoded, &error) &&
         png_size(t->encoded.data(), t->encoded.size(), t->width, t->height, &error);
    t->decoded = !ok;
    if (ok) t->opaque = png_opaque(t->encoded.data(), t->encoded.size());
  } else {
    std::vector<std::uint8_t> bytes;
    ok = read_pack_file(asset_root(), key, kMaxImageFileBytes, bytes, &error);
    if (ok) {
      t->opaque = png_opaque(bytes.data(), bytes.size());
      t->encoded = std::move(bytes);
      ok = decode(*t, &error);
    }
  }
  if (!ok) {
    failed_[key] = true;
    log("warning: cannot load image \"%s\": %s", key.c_str(), error.c_str());
    return nullptr;
  }
  if (!t->decoded) pending_.push_back(t);
  return t;
}

std::shared_ptr<Texture> TextureCache::load(std::string_view file) {
  auto t = load_deferred(file);
  if (t) decode_now(*t);
  return t;
}

std::shared_ptr<Texture> TextureCache::load_deferred(std::string_view file) {
  std::string key(file);
  if (auto it = textures_.find(key); it != textures_.end()) {
    if (auto live = it->second.texture.lock()) {
      it->second.kept = live;
      it->second.last_used = ++loads_;
      if (!live->decoded) pending_.push_back(live);  // decode_ahead may have passed it by
      return live;
    }
  }
  if (failed_.contains(key)) return nullptr;
  if (std::find(requested_.begin(), requested_.end(), key) == requested_.end())
    requested_.push_back(key);
  auto t = make(key, keep_pixels());
  if (!t) return nullptr;
  textures_[key] = {t, t, ++loads_};
  trim();
  return t;
}

bool TextureCache::decode_now(Texture& t) {
  if (!t.decoded) {
    t.decoded = true;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    if (!decode(t, &error)) {
      t.pixels.clear();
      log("warning: cannot load image \"%s\": %s", t.file.c_str(), error.c_str());
      return false;
    }
    const double pixels = static_cast<double>(t.width) * t.height;
    if (pixels >= 65536)
      seconds_per_pixel_ = 0.5 * seconds_per_pixel_ + 0.5 * seconds_since(start) / pixels;
  }
  return t.generation != 0;
}

std::size_t TextureCache::decode_ahead(double seconds) {
  if (seconds <= 0) return 0;
  const auto start = std::chrono::steady_clock::now();
  std::size_t done = 0;
  while (!pending_.empty()) {
    auto t = pending_.front().lock();
    if (!t || t->decoded) {
      pending_.pop_front();
      continue;
    }
    const auto it = textures_.find(t->file);
    if (it != textures_.end() && it->second.kept == t && t.use_count() == 2) {
      pending_.pop_front();  // only the cache keeps it: decoded if it is loaded again
      continue;
    }
    const double cost = static_cast<double>(t->width) * t->height * seconds_per_pixel_;
    if (done > 0 && cost > seconds - seconds_since(start)) break;
    if (done == 0 && cost > seconds && ++frames_waited_ < kPatienceFrames) break;
    pending_.pop_front();
    frames_waited_ = 0;
    decode_now(*t);
    ++done;
    if (cost > seconds) break;  // it had the frame to itself
  }
  return done;
}

std::size_t TextureCache::pending_count() const {
  std::size_t n = 0;
  for (const auto& w : pending_)
    if (auto t = w.lock(); t && !t->decoded) ++n;
  return n;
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
    // Images still waiting are decoded for the new surface when their time comes.
    if (t && t->decoded && t->generation != 0 && !decode(*t, &error))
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
  pending_.clear();
  frames_waited_ = 0;
}

}  // namespace engine
