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

namespace {
std::size_t bytes_of(int width, int height) {
  return width > 0 && height > 0 ? static_cast<std::size_t>(width) * height * 4 : 0;
}
}  // namespace

unsigned TextureTable::put_up(Entry& e, const Source& source, std::uint64_t generation) {
  e.handle = upload(e.handle, source);
  e.generation = generation;
  e.last_used = frame_;
  ++uploads_;
  if (e.other) other_held_ = other_held_ - e.bytes + bytes_of(source.width, source.height);
  e.bytes = bytes_of(source.width, source.height);
  if (e.other) report_other();
  return e.handle;
}

void TextureTable::report_other() const {
  TextureCache::get().set_held_elsewhere(other_held_ > other_drawn_ ? other_held_ - other_drawn_
                                                                    : 0);
}

void TextureTable::drawn_other(const Entry* e, std::size_t bytes) {
  if (e && e->last_used == frame_) return;  // counted already
  other_drawn_ += bytes;
  TextureCache::get().note_drawn_bytes(bytes);
  report_other();
}

TextureTable::Entry* TextureTable::entry_of(const Texture& t) {
  if (t.held_by == this) return static_cast<Entry*>(t.held_entry);
  const auto it = entries_.find(&t);
  return it != entries_.end() ? &it->second : nullptr;
}

unsigned TextureTable::handle_for(const std::shared_ptr<Texture>& t, bool reloadable) {
  if (!t) return 0;
  TextureCache& cache = TextureCache::get();
  if (!t->decoded) cache.decode_now(*t);  // drawn before its turn came
  Entry* found = entry_of(*t);
  if (reloadable)
    cache.note_drawn(*t);
  else
    drawn_other(found, bytes_of(t->width, t->height));
  if (found && found->generation == t->generation) {
    found->last_used = frame_;
    return found->handle;
  }
  return put_up_image(found, t, reloadable);
}

void TextureTable::put_up_ahead(const std::shared_ptr<Texture>& t) {
  if (!t || !t->decoded) return;
  Entry* found = entry_of(*t);
  if (!found || found->generation != t->generation) put_up_image(found, t, true);
}

unsigned TextureTable::put_up_image(Entry* found, const std::shared_ptr<Texture>& t,
                                    bool reloadable) {
  const std::size_t bytes = bytes_of(t->width, t->height);
  if (bytes == 0 || t->pixels.size() < bytes) return 0;
  // A new image, new pixels of this one, or a new image where a freed one was: its handle
  // takes the new pixels.
  Entry& e = found ? *found : entries_[t.get()];
  t->held_by = this;
  t->held_entry = &e;
  e.texture = t;
  e.label = false;
  e.other = !reloadable;
  const unsigned handle =
      put_up(e, {t->width, t->height, t->pixels.data(), t.get(), nullptr}, t->generation);
  if (reloadable) t->pixels.clear();
  return handle;
}

unsigned TextureTable::handle_for(Label& label) {
  const TextImage& image = label.image();
  auto it = entries_.find(&label);
  drawn_other(it != entries_.end() ? &it->second : nullptr, bytes_of(image.width, image.height));
  if (it != entries_.end() && it->second.generation == label.generation()) {
    it->second.last_used = frame_;
    return it->second.handle;
  }
  if (image.width <= 0 || image.height <= 0) return 0;
  Entry& e = it != entries_.end() ? it->second : entries_[&label];
  e.texture.reset();
  e.label = true;
  e.other = true;
  return put_up(e, {image.width, image.height, image.pixels.data(), nullptr, &label},
                label.generation());
}

void TextureTable::begin_frame() {
  TextureCache& cache = TextureCache::get();
  cache.begin_drawn_frame();
  // The cache's images or pixels it let go of are let go of at once.
  if (++frame_ % kSweepEvery == 0 || cache.releases() != releases_seen_) sweep();
  releases_seen_ = cache.releases();
  other_drawn_ = 0;
  report_other();
  // One picture a screen expects a frame, whose upload would otherwise fall on the frame that
  // first draws it (a case's room, on the tap that opens it).
  put_up_ahead(cache.expected_to_put_up());
}

TextureTable::~TextureTable() {
  forget_all();
}

void TextureTable::unlink(const Entry& e) {
  if (const auto t = e.texture.lock(); t && t->held_by == this) {
    t->held_by = nullptr;
    t->held_entry = nullptr;
  }
}

void TextureTable::let_go(const Entry& e) {
  release(e.handle);
  unlink(e);
  if (e.other) other_held_ -= e.bytes;
}

void TextureTable::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    bool gone = e.label && frame_ - e.last_used > kLabelIdleFrames;
    if (!e.label) {
      // Gone, or waiting to be decoded again: drawn again, it goes up again.
      const auto t = e.texture.lock();
      gone = !t || (!t->decoded && t->generation != e.generation);
    }
    if (gone) {
      let_go(e);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureTable::release_all() {
  for (const auto& [owner, e] : entries_) let_go(e);
  entries_.clear();
}

void TextureTable::forget_all() {
  for (const auto& [owner, e] : entries_) unlink(e);
  entries_.clear();
  other_held_ = 0;
}

}  // namespace engine
