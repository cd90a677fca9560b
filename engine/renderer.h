// What the director asks of a renderer. The headless backend has none; a GL renderer draws
// into the GL context its host made current.
#pragma once

namespace engine {

class Scene;
class View;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the tree of the running scene over the whole frame.
  virtual void draw(Scene& scene, const View& view) = 0;
  // Steps of recovering after the GL context was lost and a new surface made.
  virtual void invalidate_state_cache() = 0;
  virtual void reload_default_shaders() = 0;
  virtual void reinit_primitives() = 0;
  // Default GL settings (blending, depth test off, clear colour).
  virtual void apply_default_gl_values() = 0;
};

}  // namespace engine
