// Screenshots for the sim, drawn by the GL ES 2 renderer into an offscreen EGL surface.
// The context is made on the first `shot`, so scripts without one never touch GL; from then
// on every new surface gets a new context, and the director's recovery steps rebuild the
// renderer's GL objects in it, as on a device; a resize keeps the context at the new size.
#include <memory>

#include "engine/backends/gles2/frame_capture.h"
#include "engine/backends/gles2/gles2_renderer.h"
#include "engine/backends/gles2/offscreen_context.h"
#include "engine/director.h"
#include "engine/texture_cache.h"
#include "hosts/sim/shot.h"

namespace sim {
namespace {

// The renderer the director holds: the recovery steps reach the GL renderer, while frames
// draw nothing, so a script runs as fast with shots as without; `shot` draws its own frame.
class ShotRenderer final : public engine::Renderer {
 public:
  explicit ShotRenderer(engine::Gles2Renderer& gl) : gl_(gl) {}
  void draw(engine::Scene&, const engine::View&) override {}
  void invalidate_state_cache() override { gl_.invalidate_state_cache(); }
  void reload_default_shaders() override { gl_.reload_default_shaders(); }
  void reinit_primitives() override { gl_.reinit_primitives(); }
  void apply_default_gl_values() override { gl_.apply_default_gl_values(); }

 private:
  engine::Gles2Renderer& gl_;
};

struct Shots {
  int width = 0, height = 0;
  // Decoded pixels stay around for a later upload, from before the first shot on.
  std::unique_ptr<engine::TextureCache::PixelClaim> pixels;
  // Declared so the renderer goes before its context.
  std::unique_ptr<engine::OffscreenContext> context;
  std::unique_ptr<engine::Gles2Renderer> renderer;
  std::unique_ptr<ShotRenderer> installed;
  std::string failure;  // why GL could not be had; the first failure sticks
};

Shots& shots() {
  static Shots s;
  return s;
}

// Makes the context and the renderer on first use; false with the reason in error.
bool ensure_renderer(std::string& error) {
  Shots& s = shots();
  if (s.renderer) return true;
  if (s.failure.empty()) {
    s.context = engine::OffscreenContext::create(s.width, s.height, s.failure);
    if (s.context) {
      s.renderer = std::make_unique<engine::Gles2Renderer>();
      if (!s.renderer->ok()) {
        s.failure = s.renderer->error();
        s.renderer.reset();
      }
    }
  }
  if (!s.renderer) {
    error = "no GL ES 2 context: " + s.failure;
    return false;
  }
  s.installed = std::make_unique<ShotRenderer>(*s.renderer);
  engine::Director::get().set_renderer(s.installed.get());
  return true;
}

}  // namespace

bool prepare_shots(int width, int height, std::string& error) {
  Shots& s = shots();
  s.width = width;
  s.height = height;
  if (!s.pixels) s.pixels = std::make_unique<engine::TextureCache::PixelClaim>();
  if (!s.context) return true;
  // A new surface: the old context and every GL object in it go.
  s.context.reset();
  s.context = engine::OffscreenContext::create(width, height, error);
  if (s.context) return true;
  engine::Director::get().set_renderer(nullptr);
  s.installed.reset();
  s.renderer.reset();
  s.failure = error;
  return false;
}

bool resize_shots(int width, int height, std::string& error) {
  Shots& s = shots();
  s.width = width;
  s.height = height;
  return !s.context || s.context->resize(width, height, error);
}

bool write_shot(const std::string& path, std::string& error) {
  if (!ensure_renderer(error)) return false;
  Shots& s = shots();
  auto& director = engine::Director::get();
  if (!director.running_scene()) {
    error = "no scene is running";
    return false;
  }
  s.context->make_current();
  s.renderer->draw(*director.running_scene(), engine::Director::shared_view());
  return engine::write_frame_png(path, s.context->width(), s.context->height(), error);
}

}  // namespace sim
