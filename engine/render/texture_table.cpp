#include "engine/render/texture_table.h"

#include "engine/label.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {
// Frames between sweeps, and frames a label's text may go undrawn before it is let go (a
// later draw simply puts it up again).
constexpr std::uint64_t kSweepEvery = 60;
constexpr std::uint64_t kLabelIdleFrames = 600;
}  // namespace

unsigned TextureTable::put_up(Entry& e, const Source& source, std::uint64_t generation) {
  e.handle = upload(e.handle, source);
  e.generation = generation;
  e.last_used = frame_;
  ++uploads_;
  return e.handle;
}

unsigned TextureTable::handle_for(const std::shared_ptr<Texture>& t, bool reloadable) {
  if (!t) return 0;
  if (!t->decoded) TextureCache::get().decode_now(*t);  // drawn before its turn came
  auto it = entries_.find(t.get());
  if (it != entries_.end() && it->second.generation == t->generation) {
    it->second.last_used = frame_;
    return it->second.handle;
  }
  const std::size_t bytes = static_cast<std::size_t>(t->width) * t->height * 4;
  if (t->width <= 0 || t->height <= 0 || t->pixels.size() < bytes) return 0;
  // A new image, new pixels of this one, or a new image where a freed one was: its handle
  // takes the new pixels.
  Entry& e = it != entries_.end() ? it->second : entries_[t.get()];
  e.texture = t;
  e.label = false;
  const unsigned handle =
      put_up(e, {t->width, t->height, t->pixels.data(), t.get(), nullptr}, t->generation);
  if (reloadable) t->pixels.clear();
  return handle;
}

unsigned TextureTable::handle_for(Label& label) {
  auto it = entries_.find(&label);
  if (it != entries_.end() && it->second.generation == label.generation()) {
    it->second.last_used = frame_;
    return it->second.handle;
  }
  const TextImage& image = label.image();
  if (image.width <= 0 || image.height <= 0) return 0;
  Entry& e = it != entries_.end() ? it->second : entries_[&label];
  e.texture.reset();
  e.label = true;
  return put_up(e, {image.width, image.height, image.pixels.data(), nullptr, &label},
                label.generation());
}

void TextureTable::begin_frame() {
  if (++frame_ % kSweepEvery == 0) sweep();
}

void TextureTable::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    const bool gone = e.label ? frame_ - e.last_used > kLabelIdleFrames : e.texture.expired();
    if (gone) {
      release(e.handle);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureTable::release_all() {
  for (const auto& [owner, e] : entries_) release(e.handle);
  entries_.clear();
}

void TextureTable::forget_all() {
  entries_.clear();
}

}  // namespace engine
