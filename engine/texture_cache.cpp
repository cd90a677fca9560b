#include "engine/texture_cache.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "engine/asset_root.h"
#include "engine/image_generation.h"
#include "engine/log.h"
#include "engine/pack/image_decode.h"
#include "engine/pack/pack_file.h"
#include "engine/picture_headers.h"

namespace engine {

TextureCache& TextureCache::get() {
  static TextureCache cache;
  return cache;
}

bool TextureCache::decode(Texture& t, std::string* error) {
  PixelBuffer pixels;  // the decoder's own buffer: no copy
  int w = 0, h = 0;
  ++decodes_;
  ++changes_;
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

// True once the file of a picture sized ahead by its header is here.
bool file_here(const std::string& file) {
  const int fd = open_pack_file(asset_root(), file, kMaxImageFileBytes);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Frames an image too large for any frame's slice waits before it is decoded all the same.
constexpr int kPatienceFrames = 30;

// Images held by every ExpectedPictures, each as often as held: while none are, no frame looks
// for one to put up. Plain, so that a hold let go at exit needs nothing destroyed before it.
std::size_t g_expected_holds = 0;
}  // namespace

std::shared_ptr<Texture> TextureCache::make(const std::string& key, bool defer) {
  auto t = std::make_shared<Texture>();
  t->file = key;
  std::string error;
  bool ok = false;
  if (defer) {
    // The file is read again when decoded: until then it holds no memory.
    std::vector<std::uint8_t> bytes;
    ok = read_pack_file(asset_root(), key, kMaxImageFileBytes, bytes, &error) &&
         png_size(bytes.data(), bytes.size(), t->width, t->height, &error);
    if (ok) t->opaque = png_opaque(bytes.data(), bytes.size());
    if (ok) start_elsewhere(t, bytes);
    const PictureHeader* known = error == "missing" ? known_picture_header(key) : nullptr;
    if (known) {
      t->width = known->width;
      t->height = known->height;
      t->opaque = known->opaque;
      t->awaiting_file = ok = true;
    }
    t->decoded = !ok;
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
  if (!t->decoded && !t->decoding_elsewhere) pending_.push_back(t);
  return t;
}

bool TextureCache::start_elsewhere(const std::shared_ptr<Texture>& t,
                                   const std::vector<std::uint8_t>& bytes) {
  t->decoding_elsewhere = decode_elsewhere_ && !bytes.empty() && decode_elsewhere_(t, bytes);
  return t->decoding_elsewhere;
}

void TextureCache::finish_decode(Texture& t, int width, int height, PixelBuffer pixels,
                                 bool failed) {
  if (t.decoded || !t.decoding_elsewhere) return;
  t.decoding_elsewhere = false;
  ++changes_;
  if (failed || width != t.width || height != t.height ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    if (auto it = textures_.find(t.file); it != textures_.end()) {
      if (auto live = it->second.texture.lock(); live.get() == &t) pending_.push_back(live);
    }
    none_fits_ = false;
    return;
  }
  ++decodes_;
  t.decoded = true;
  if (keep_pixels()) t.pixels = std::move(pixels);
  t.generation = new_image_generation();
}

std::shared_ptr<Texture> TextureCache::load(std::string_view file) {
  auto t = load_deferred(file);
  if (t) decode_now(*t);
  return t;
}

std::shared_ptr<Texture> TextureCache::load_deferred(std::string_view file) {
  std::string key(file);
  ++changes_;
  if (auto it = textures_.find(key); it != textures_.end()) {
    if (auto live = it->second.texture.lock()) {
      it->second.kept = live;
      it->second.last_used = ++loads_;
      // decode_ahead may have passed it by
      if (!live->decoded && !live->decoding_elsewhere) pending_.push_back(live);
      return live;
    }
  }
  if (failed_.contains(key)) return nullptr;
  if (std::find(requested_.begin(), requested_.end(), key) == requested_.end())
    requested_.push_back(key);
  auto t = make(key, keep_pixels());
  if (!t) return nullptr;
  textures_[key] = {t, t, ++loads_, ++orders_};
  trim();
  return t;
}

bool TextureCache::decode_now(Texture& t) {
  if (!t.decoded) {
    t.decoded = true;
    t.decoding_elsewhere = false;  // a later answer is dropped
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
  const bool moved = fit_to_frame_if_moved();
  if (seconds <= 0) return 0;
  const bool bounded = keep_pixels() && drawn_any_;
  if (bounded && none_fits_ && !moved) return 0;  // nothing moved since no waiting image fitted
  const auto start = std::chrono::steady_clock::now();
  std::size_t done = 0;
  bool skipped = false;
  for (auto it = pending_.begin(); it != pending_.end();) {
    auto t = it->lock();
    if (!t || t->decoded || t->decoding_elsewhere) {
      it = pending_.erase(it);
      continue;
    }
    const auto entry = textures_.find(t->file);
    if (entry != textures_.end() && entry->second.kept == t && t.use_count() == 2) {
      it = pending_.erase(it);  // only the cache keeps it: decoded if it is loaded again
      continue;
    }
    const std::size_t bytes = bytes_of(*t);
    // An expected image's bytes were set aside by fit_to_frame; it is not counted twice.
    const bool set_aside = t->expected > 0 && t->set_aside;
    const std::size_t adds = set_aside ? 0 : bytes;
    if (bounded && !set_aside && undrawn_bytes_ + bytes > allowance()) {
      skipped = true;  // waits for room; a later, smaller one may fit
      ++it;
      continue;
    }
    if (t->awaiting_file) {
      if (!file_here(t->file)) {
        it = pending_.erase(it);
        awaiting_.push_back(t);
        continue;
      }
      t->awaiting_file = false;
    }
    if (decode_elsewhere_) {
      // Handed over rather than decoded: the frame pays for reading and copying the file.
      if (done > 0 && seconds_since(start) > seconds) return done;
      std::vector<std::uint8_t> file;
      if (read_pack_file(asset_root(), t->file, kMaxImageFileBytes, file) &&
          start_elsewhere(t, file)) {
        it = pending_.erase(it);
        undrawn_bytes_ += adds;  // held once its pixels come
        ++done;
        continue;
      }
    }
    const double cost = static_cast<double>(t->width) * t->height * seconds_per_pixel_;
    if (done > 0 && cost > seconds - seconds_since(start)) return done;
    if (done == 0 && cost > seconds && ++frames_waited_ < kPatienceFrames) return done;
    it = pending_.erase(it);
    frames_waited_ = 0;
    if (decode_now(*t)) undrawn_bytes_ += adds;
    ++done;
    if (cost > seconds) return done;  // it had the frame to itself
  }
  none_fits_ = skipped && done == 0;
  return done;
}

void TextureCache::files_arrived() {
  for (auto& w : awaiting_) {
    const auto t = w.lock();
    if (t && t->expected > 0)
      pending_.push_front(std::move(w));
    else
      pending_.push_back(std::move(w));
  }
  awaiting_.clear();
  none_fits_ = false;
}

std::size_t TextureCache::pending_count() const {
  std::size_t n = 0;
  for (const auto& w : pending_)
    if (auto t = w.lock(); t && !t->decoded) ++n;
  for (const auto& w : awaiting_)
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
  ++changes_;
  for (auto& [name, e] : textures_) {
    if (unused(e))
      idle.push_back(&e);
    else if (!e.texture.expired())
      e.last_used = loads_;  // in use until now
  }
  // The most recently drawn first, then the most recently used.
  std::sort(idle.begin(), idle.end(), [](const Entry* a, const Entry* b) {
    if (a->kept->last_drawn != b->kept->last_drawn)
      return a->kept->last_drawn > b->kept->last_drawn;
    return a->last_used > b->last_used;
  });
  std::size_t kept = 0;
  for (Entry* e : idle) {
    const std::size_t size = bytes_of(*e->kept);
    if (kept + size <= bytes) {
      kept += size;
    } else {
      e->kept.reset();
      ++releases_;
    }
  }
  std::erase_if(textures_, [](const auto& entry) { return entry.second.texture.expired(); });
}

std::size_t TextureCache::kept_bytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, e] : textures_)
    if (unused(e)) bytes += bytes_of(*e.kept);
  return bytes;
}

void TextureCache::begin_drawn_frame() {
  ++draw_clock_;
  drawn_bytes_ = 0;
  drawn_mark_ = 0;
  drawn_any_ = true;
}

void TextureCache::note_drawn(Texture& t) {
  if (t.last_drawn == draw_clock_) return;
  t.last_drawn = draw_clock_;
  drawn_bytes_ += bytes_of(t);
  // A mark of which images the frame drew: a frame that draws the same ones leaves it equal.
  drawn_mark_ += (reinterpret_cast<std::uintptr_t>(&t) | 1) * 0x9e3779b97f4a7c15ull;
}

void TextureCache::unload(Entry& e, Texture& t) {
  t.pixels.clear();
  t.decoded = false;
  t.generation = 0;
  pending_.push_back(e.texture);
  ++releases_;
  ++changes_;
}

bool TextureCache::fit_to_frame_if_moved() {
  if (fitted_ && drawn_mark_ == fitted_mark_ && allowance() == fitted_bytes_ &&
      changes_ == fitted_changes_)
    return false;
  fit_to_frame();
  return true;
}

void TextureCache::fit_to_frame() {
  undrawn_bytes_ = 0;
  if (!keep_pixels() || !drawn_any_) return;
  struct Held {
    Entry* entry;
    Texture* texture;  // alive: a sprite or the entry holds it
    bool idle;
    bool waiting;  // expected, its pixels not decoded yet
  };
  std::vector<Held> held;
  for (auto& [name, e] : textures_) {
    if (e.texture.expired()) continue;
    const bool idle = unused(e);
    Texture* t = idle ? e.kept.get() : e.texture.lock().get();
    if (!t) continue;
    t->set_aside = false;
    if (undrawn(*t))
      held.push_back({&e, t, idle, false});
    else if (t->expected > 0 && !t->decoded && t->last_drawn != draw_clock_)
      held.push_back({&e, t, idle, true});
  }
  // Expected images first, in the order expected. Then the most recently drawn: what was seen
  // is the likeliest to show again. Those never drawn come last, in the order loaded, which is
  // the order the game means to show them.
  std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
    if ((a.texture->expected > 0) != (b.texture->expected > 0)) return a.texture->expected > 0;
    if (a.texture->last_drawn != b.texture->last_drawn)
      return a.texture->last_drawn > b.texture->last_drawn;
    return a.entry->order < b.entry->order;
  });
  std::size_t kept = 0;
  for (const Held& h : held) {
    const std::size_t bytes = bytes_of(*h.texture);
    if (h.waiting) {
      // Room kept for its pixels, so that no later image takes it.
      h.texture->set_aside = undrawn_bytes_ + bytes <= allowance();
      if (h.texture->set_aside) undrawn_bytes_ += bytes;
      continue;
    }
    if (undrawn_bytes_ + bytes <= allowance() && (!h.idle || kept + bytes <= budget_)) {
      undrawn_bytes_ += bytes;
      if (h.idle) kept += bytes;
    } else if (h.idle) {
      h.entry->kept.reset();
      ++releases_;
    } else {
      unload(*h.entry, *h.texture);
    }
  }
  std::erase_if(textures_, [](const auto& entry) { return entry.second.texture.expired(); });
  fitted_ = true;
  fitted_mark_ = drawn_mark_;
  fitted_bytes_ = allowance();
  fitted_changes_ = changes_;
  none_fits_ = false;
}

std::shared_ptr<Texture> TextureCache::expected_to_put_up() const {
  if (g_expected_holds == 0) return nullptr;
  for (const auto& [name, e] : textures_)
    if (auto t = e.texture.lock(); t && t->expected > 0 && t->decoded && !t->pixels.empty())
      return t;
  return nullptr;
}

std::size_t TextureCache::undrawn_bytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, e] : textures_)
    if (auto t = e.texture.lock(); t && undrawn(*t)) bytes += bytes_of(*t);
  return bytes;
}

std::size_t TextureCache::pixel_bytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, e] : textures_)
    if (auto t = e.texture.lock()) bytes += t->pixels.size();
  return bytes;
}

void TextureCache::reload_all() {
  ++reloads_;
  ++changes_;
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

void TextureCache::ExpectedPictures::expect(const std::vector<std::string>& files) {
  TextureCache& cache = get();
  std::vector<std::shared_ptr<Texture>> next;
  if (cache.keep_pixels()) {
    for (const std::string& file : files) {
      auto t = cache.load_deferred(file);
      if (!t || std::find(next.begin(), next.end(), t) != next.end()) continue;
      ++t->expected;
      next.push_back(std::move(t));
    }
  }
  // The first expected is the first decoded ahead.
  for (auto it = next.rbegin(); it != next.rend(); ++it)
    if (!(*it)->decoded && !(*it)->decoding_elsewhere) cache.pending_.push_front(*it);
  for (const auto& t : held_) --t->expected;
  g_expected_holds = g_expected_holds - held_.size() + next.size();
  held_ = std::move(next);  // an image in both sets stays loaded throughout
  ++cache.changes_;
  cache.none_fits_ = false;
}

TextureCache::ExpectedPictures::~ExpectedPictures() {
  for (const auto& t : held_) --t->expected;
  g_expected_holds -= held_.size();
}

void TextureCache::clear() {
  textures_.clear();
  failed_.clear();
  requested_.clear();
  reloads_ = 0;
  loads_ = 0;
  pending_.clear();
  awaiting_.clear();
  frames_waited_ = 0;
  drawn_any_ = false;
  drawn_bytes_ = 0;
  held_elsewhere_ = 0;
  undrawn_bytes_ = 0;
  fitted_ = false;
  none_fits_ = false;
  decode_elsewhere_ = {};
  ++changes_;
  ++releases_;
}

}  // namespace engine
