/*
 * Opens a GL ES 2 context without a window. One display is set up for the process, then create()
 * picks a config, makes the context and gives it something to draw into. surface_ decides the
 * route from there on: when set, drawing goes to the pbuffer, and when null, to a texture behind
 * framebuffer_. resize() swaps or reallocates that target under the living context, and the
 * destructor takes down the target and context but leaves the shared display initialised.
 */
#include "engine/backends/gles2/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace engine {
namespace {

// The EGL display without a window system, initialised once per process.
EGLDisplay offscreen_display(std::string& error) {
  static EGLDisplay display = EGL_NO_DISPLAY;
  static std::string failure;
  static bool tried = false;
  // The outcome of the first call is kept either way: a failure is not retried, and later callers
  // get the same message.
  if (!tried) {
    tried = true;
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The extension list is searched before the call, since a function pointer alone does not show
    // that the surfaceless platform is supported.
    if (get_platform_display && extensions &&
        std::strstr(extensions, "EGL_MESA_platform_surfaceless"))
      display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY) {
      failure = "no EGL display (neither surfaceless nor default)";
    } else if (!eglInitialize(display, &major, &minor)) {
      failure = "eglInitialize failed";
      display = EGL_NO_DISPLAY;
    }
  }
  // On success this empties the caller's error text.
  error = failure;
  return display;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height,
                                                           std::string& error) {
  if (width < 1 || height < 1) {
    error = "offscreen surface needs a positive size";
    return nullptr;
  }
  EGLDisplay display = offscreen_display(error);
  if (display == EGL_NO_DISPLAY) return nullptr;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = "EGL offers no OpenGL ES";
    return nullptr;
  }
  // A pbuffer config if there is one, any GL ES 2 config otherwise (then an FBO is drawn to).
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The second pass drops only the surface requirement; GL ES 2 and 8 bits per channel are asked
  // for in both.
  for (EGLint surface_type : {EGLint{EGL_PBUFFER_BIT}, EGLint{EGL_DONT_CARE}}) {
    const EGLint config_attributes[] = {EGL_SURFACE_TYPE,
                                        surface_type,
                                        EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES2_BIT,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_ALPHA_SIZE,
                                        8,
                                        EGL_NONE};
    if (eglChooseConfig(display, config_attributes, &config, 1, &count) && count > 0) break;
  }
  if (count < 1) {
    error = "no EGL config for GL ES 2 with RGBA8";
    return nullptr;
  }
  const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
  if (context == EGL_NO_CONTEXT) {
    error = "eglCreateContext failed for GL ES 2";
    return nullptr;
  }
  // From here the object owns the context, so the early returns below release it through the
  // destructor.
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  c->display_ = display;
  c->context_ = context;
  c->config_ = config;
  c->width_ = width;
  c->height_ = height;

  EGLint surface_type = 0;
  // The chosen config is asked what it supports, because the second pass may have returned one
  // without pbuffers.
  eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &surface_type);
  if (surface_type & EGL_PBUFFER_BIT) {
    const EGLint pbuffer_attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, pbuffer_attributes);
    // A failed pbuffer is not an error: surface_ stays null and the framebuffer object is used.
    if (surface != EGL_NO_SURFACE) c->surface_ = surface;
  }
  // The GL calls below need a current context. Without a surface this succeeds only where EGL
  // allows surfaceless contexts.
  if (!c->make_current()) {
    error = "eglMakeCurrent failed";
    return nullptr;
  }
  if (!c->surface_) {
    // No pbuffer: draw into a texture behind a framebuffer object instead.
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Stored before the completeness check, so the destructor deletes both names if that check
    // fails.
    c->framebuffer_ = framebuffer;
    c->colour_texture_ = texture;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      error = "offscreen framebuffer incomplete";
      return nullptr;
    }
  }
  return c;
}

bool OffscreenContext::resize(int width, int height, std::string& error) {
  if (width < 1 || height < 1) {
    error = "offscreen surface needs a positive size";
    return false;
  }
  if (surface_) {
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    // A pbuffer's size is fixed when it is created, so a new one is made, and the old one is kept
    // until the new one is current.
    EGLSurface surface =
        eglCreatePbufferSurface(display_, static_cast<EGLConfig>(config_), attributes);
    if (surface == EGL_NO_SURFACE) {
      error = "eglCreatePbufferSurface failed";
      return false;
    }
    EGLSurface old = static_cast<EGLSurface>(surface_);
    surface_ = surface;
    if (!make_current()) {
      // surface_ goes back to the old pbuffer before the new one is destroyed, so the object never
      // keeps a dead handle.
      surface_ = old;
      eglDestroySurface(display_, surface);
      error = "eglMakeCurrent failed";
      return false;
    }
    eglDestroySurface(display_, old);
  } else {
    if (!make_current()) {
      error = "eglMakeCurrent failed";
      return false;
    }
    glBindTexture(GL_TEXTURE_2D, colour_texture_);
    // New storage for the same texture name keeps it attached to the framebuffer object, so
    // nothing has to be attached again.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // Reached only once the new target is in place; after a failure, width() and height() still give
  // the old size.
  width_ = width;
  height_ = height;
  return true;
}

bool OffscreenContext::make_current() {
  auto surface = static_cast<EGLSurface>(surface_ ? surface_ : EGL_NO_SURFACE);
  if (!eglMakeCurrent(display_, surface, surface, static_cast<EGLContext>(context_))) return false;
  // With no surface there is no default framebuffer to draw into, so the object's own one is bound
  // again each time.
  if (framebuffer_) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

OffscreenContext::~OffscreenContext() {
  // GL names can be deleted only in their own context, and another one may be current by now.
  if (framebuffer_ && make_current()) {
    const GLuint framebuffer = framebuffer_, texture = colour_texture_;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
  }
  // The context is released first, because EGL puts off destroying a surface or context that is
  // still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(display_, static_cast<EGLSurface>(surface_));
  eglDestroyContext(display_, static_cast<EGLContext>(context_));
}

}  // namespace engine
