/*
 * Builds a single GL ES 2 renderer and gives the director a raw pointer to it; once that has
 * worked, later calls return early.
 */
#include "hosts/jvm/gl_renderer.h"

#include <EGL/egl.h>

#include <memory>
#include <utility>

#include "engine/backends/gles2/gles2_renderer.h"
#include "engine/director.h"
#include "engine/log.h"

namespace jnihost {

void install_gl_renderer() {
  // Never deleted, so the director's pointer stays valid.
  static auto* renderer = new std::unique_ptr<engine::Gles2Renderer>;
  if (*renderer || eglGetCurrentContext() == EGL_NO_CONTEXT) return;
  auto r = std::make_unique<engine::Gles2Renderer>();
  if (!r->ok()) {
    engine::log("warning: no renderer: %s", r->error().c_str());
    return;
  }
  *renderer = std::move(r);
  engine::Director::get().set_renderer(renderer->get());
}

}  // namespace jnihost
