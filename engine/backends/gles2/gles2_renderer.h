// The GL ES 2 renderer: draws the running scene's draw list into the GL context the host
// made current, the design space stretched over the whole frame on each axis, one draw call
// per run of equal texture and blend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backends/gles2/gl_textures.h"
#include "engine/backends/gles2/quad_program.h"
#include "engine/render/draw_list.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"

namespace engine {

class Gles2Renderer final : public Renderer {
 public:
  // Builds its GL objects in the current context; while it lives, the texture cache keeps
  // decoded pixels for it to upload.
  Gles2Renderer();
  // Deletes its GL objects; its context must be current (or already gone).
  ~Gles2Renderer() override;
  Gles2Renderer(const Gles2Renderer&) = delete;
  Gles2Renderer& operator=(const Gles2Renderer&) = delete;

  // False when the shader program could not be built; error() says why.
  bool ok() const { return quad_program_.program != 0; }
  const std::string& error() const { return error_; }

  void draw(Scene& scene, const View& view) override;
  void invalidate_state_cache() override;
  void reload_default_shaders() override;
  void reinit_primitives() override;
  void apply_default_gl_values() override;

  // Draw calls and quads of the last frame drawn.
  std::size_t draw_calls() const { return draw_calls_; }
  std::size_t quads() const { return list_.batch().quad_count(); }
  std::uint64_t frames_drawn() const { return frames_drawn_; }
  const GlTextures& textures() const { return textures_; }
  // The quads of the last frame drawn.
  const QuadBatch& batch() const { return list_.batch(); }
  // Whether nodes whose drawn box lies outside the frame are left out (on by default).
  void set_culling(bool on) { list_.set_culling(on); }
  void set_occlusion(bool on) { list_.set_occlusion(on); }
  // Where the frame goes in the bound framebuffer: its bottom left corner in pixels from the
  // framebuffer's (0, 0 by default). Only the frame's own rectangle is cleared and drawn.
  void set_frame_origin(int x, int y) {
    origin_x_ = x;
    origin_y_ = y;
  }

 private:
  // Clears the frame and draws the batch, one draw call per run.
  void submit(const View& view);
  // Sets blend factors and the bound texture unless they are set already.
  void use_blend(int source, int destination);
  void use_texture(unsigned name);

  TextureCache::PixelClaim pixels_;
  QuadProgram quad_program_;
  unsigned vertex_buffer_ = 0;
  unsigned index_buffer_ = 0;
  std::size_t vertex_buffer_bytes_ = 0;
  GlTextures textures_;
  DrawList list_;

  // What is bound, so unchanged state is not set again (~0u / -1: unknown).
  unsigned bound_texture_ = ~0u;
  int blend_source_ = -1, blend_destination_ = -1;

  int origin_x_ = 0, origin_y_ = 0;
  std::size_t draw_calls_ = 0;
  std::uint64_t frames_drawn_ = 0;
  std::string error_;
  bool error_logged_ = false;
};

}  // namespace engine
