/*
 * Opens an SDL window with a current GL context and can replace that context later. Each attempt
 * in open sets the attributes, creates a window and then the context; a failed context closes both
 * before the next kind is tried. The kind that worked is remembered, so recreate_context asks for
 * the same one. The object owns both handles and releases them when destroyed.
 */
#include "hosts/desktop/gl_window.h"

#include <GLES2/gl2.h>

namespace desktop {
namespace {

// Asks SDL for a GL ES 2 context, or for a desktop GL one.
void request_context(bool desktop_gl) {
  // SDL keeps these attributes globally, so values from an earlier attempt are cleared first. They
  // must be set before SDL_CreateWindow, which uses them for the window too.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (desktop_gl) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
}

}  // namespace

GlWindow::~GlWindow() {
  close();
}

void GlWindow::close() {
  // The context goes before its window. Nulling both handles afterwards lets the destructor run
  // close again after a failed open.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

bool GlWindow::create_context(std::string& error) {
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The result is ignored: a driver that refuses vsync still gives a usable context.
  SDL_GL_SetSwapInterval(1);
  // glGetString needs the current context set above and may return null, which a std::string
  // cannot be built from.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  gl_version_ = version ? version : "?";
  return true;
}

bool GlWindow::open(int width, int height, bool desktop_gl, std::string& error) {
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // GL ES first; where it is not offered, a desktop GL context in a new window.
  for (bool desktop : {false, true}) {
    // When desktop GL is requested the first pass is skipped, leaving one attempt.
    if (desktop_gl && !desktop) continue;
    request_context(desktop);
    window_ = SDL_CreateWindow("Casebook", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;  // no display: a desktop context would fail the same way
    }
    std::string context_error;
    if (create_context(context_error)) {
      desktop_gl_ = desktop;
      return true;
    }
    // If both kinds fail, the caller sees the second reason, as it overwrites the first.
    error = std::string("cannot make a GL context: ") + context_error;
    close();
  }
  return false;
}

bool GlWindow::recreate_context(std::string& error) {
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  request_context(desktop_gl_);
  if (create_context(error)) return true;
  // The window stays open here, with context_ null.
  error = "cannot make a new GL context: " + error;
  return false;
}

}  // namespace desktop
