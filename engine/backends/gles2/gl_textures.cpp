#include "engine/backends/gles2/gl_textures.h"

#include <GLES2/gl2.h>

#include <vector>

namespace engine {
namespace {
// Frames between sweeps, and frames a label's text may go undrawn before it is dropped
// (a later draw simply uploads it again).
constexpr std::uint64_t kSweepEvery = 60;
constexpr std::uint64_t kLabelIdleFrames = 600;
}  // namespace

GlTextures::GlTextures() {
  new_serial();
}

void GlTextures::new_serial() {
  static std::uint64_t last = 0;
  serial_ = ++last;
}

void GlTextures::forget_all() {
  entries_.clear();
  new_serial();
}

GlTextures::Entry* GlTextures::entry_of(unsigned name, const void* owner) {
  if (name == 0) return nullptr;
  auto it = entries_.find(name);
  if (it == entries_.end() || it->second.owner != owner) return nullptr;
  return &it->second;
}

unsigned GlTextures::upload(unsigned name, int width, int height, const std::uint8_t* pixels) {
  GLuint n = name;
  if (n == 0) glGenTextures(1, &n);
  glBindTexture(GL_TEXTURE_2D, n);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  ++uploads_;
  return n;
}

unsigned GlTextures::look_up_or_upload(const std::shared_ptr<Texture>& t, bool reloadable) {
  if (!t) return 0;
  Entry* e = entry_of(t->gl_name, t.get());
  if (e && e->texture.lock() != t) e = nullptr;  // a dead object's name at the same address
  if (e && e->generation == t->generation) {
    e->last_used = frame_;
    return t->gl_name;
  }
  const std::size_t bytes = static_cast<std::size_t>(t->width) * t->height * 4;
  if (t->width <= 0 || t->height <= 0 || t->pixels.size() < bytes) return 0;
  const unsigned name = upload(e ? t->gl_name : 0, t->width, t->height, t->pixels.data());
  entries_[name] = {t.get(), t, false, t->generation, frame_};
  t->gl_name = name;
  t->gl_owner = serial_;
  t->gl_generation = t->generation;
  if (reloadable) t->pixels.clear();
  return name;
}

unsigned GlTextures::handle_for(Label& label) {
  Entry* e = entry_of(label.gl_name, &label);
  if (e && e->generation == label.generation()) {
    e->last_used = frame_;
    return label.gl_name;
  }
  const TextImage& image = label.image();
  if (image.width <= 0 || image.height <= 0) return 0;
  const unsigned name =
      upload(e ? label.gl_name : 0, image.width, image.height, image.pixels.data());
  entries_[name] = {&label, {}, true, label.generation(), frame_};
  label.gl_name = name;
  return name;
}

void GlTextures::begin_frame() {
  if (++frame_ % kSweepEvery == 0) sweep();
}

void GlTextures::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    const bool gone = e.label ? frame_ - e.last_used > kLabelIdleFrames : e.texture.expired();
    if (gone) {
      GLuint n = it->first;
      glDeleteTextures(1, &n);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlTextures::delete_all() {
  for (auto& [name, e] : entries_) {
    GLuint n = name;
    glDeleteTextures(1, &n);
  }
  entries_.clear();
  new_serial();
}

}  // namespace engine
