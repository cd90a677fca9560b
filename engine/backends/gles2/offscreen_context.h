// A GL ES 2 context that needs no display: EGL on Mesa's surfaceless platform, drawing into
// a pbuffer (or, where pbuffers are not offered, a framebuffer object) of a given size.
#pragma once

#include <memory>
#include <string>

namespace engine {

class OffscreenContext {
 public:
  // A context of width x height pixels, made current; null with a reason in error.
  static std::unique_ptr<OffscreenContext> create(int width, int height, std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Makes this context current on the calling thread.
  bool make_current();
  // Gives the context a surface of width x height pixels, keeping the context and every GL
  // object in it, as a window that changes size does; false with a reason in error (the old
  // surface then stays).
  bool resize(int width, int height, std::string& error);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  OffscreenContext() = default;

  void* display_ = nullptr;
  void* context_ = nullptr;
  void* config_ = nullptr;
  void* surface_ = nullptr;  // null when drawing into the framebuffer object
  unsigned framebuffer_ = 0, colour_texture_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
