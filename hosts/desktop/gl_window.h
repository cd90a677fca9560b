// The desktop window and the GL context the renderer draws with: GL ES 2 where offered,
// else a desktop GL context (the shaders are GLSL ES 1.00, which both take).
#pragma once

#include <SDL.h>

#include <string>

namespace desktop {

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Opens a resizable window of width x height with its context current; false with a
  // reason in error. desktop_gl skips the GL ES attempt.
  bool open(int width, int height, bool desktop_gl, std::string& error);
  // Drops the GL context and makes a new one, as when a surface is lost.
  bool recreate_context(std::string& error);
  void swap() { SDL_GL_SwapWindow(window_); }

  SDL_Window* window() const { return window_; }
  // The drawable's size in pixels and the window's in points.
  void drawable_size(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
  void window_size(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
  // "OpenGL ES 3.2 Mesa ..." or the like.
  const std::string& gl_version() const { return gl_version_; }

 private:
  // Makes the context for the open window current, vsync on where offered.
  bool create_context(std::string& error);
  // Deletes the context and the window.
  void close();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool desktop_gl_ = false;
  std::string gl_version_;
};

}  // namespace desktop
