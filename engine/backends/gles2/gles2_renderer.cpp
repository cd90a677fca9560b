#include "engine/backends/gles2/gles2_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/layer.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "engine/view.h"

namespace engine {
namespace {

// The draw list's blend factors are GL's own.
static_assert(kBlendOne == GL_ONE && kBlendSourceAlpha == GL_SRC_ALPHA &&
              kBlendOneMinusSourceAlpha == GL_ONE_MINUS_SRC_ALPHA);

// A byte offset into the bound buffer, in the pointer form GL takes it.
const void* buffer_offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

Gles2Renderer::Gles2Renderer() {
  reload_default_shaders();
  reinit_primitives();
  apply_default_gl_values();
}

Gles2Renderer::~Gles2Renderer() {
  textures_.release_all();
  quad_program_.destroy();
  const GLuint buffers[2] = {vertex_buffer_, index_buffer_};
  glDeleteBuffers(2, buffers);
}

void Gles2Renderer::invalidate_state_cache() {
  // Everything named so far belonged to the lost context.
  textures_.forget_all();
  quad_program_ = {};
  vertex_buffer_ = index_buffer_ = 0;
  vertex_buffer_bytes_ = 0;
  bound_texture_ = ~0u;
  blend_source_ = blend_destination_ = -1;
}

void Gles2Renderer::reload_default_shaders() {
  quad_program_.destroy();
  error_.clear();
  error_logged_ = false;
  if (!quad_program_.build(error_)) error_ = "shader program: " + error_;
}

void Gles2Renderer::reinit_primitives() {
  if (vertex_buffer_ || index_buffer_) {
    const GLuint old[2] = {vertex_buffer_, index_buffer_};
    glDeleteBuffers(2, old);
  }
  GLuint buffers[2] = {0, 0};
  glGenBuffers(2, buffers);
  vertex_buffer_ = buffers[0];
  index_buffer_ = buffers[1];
  vertex_buffer_bytes_ = 0;
  // Two triangles per quad, over as many quads as 16-bit indices can address.
  std::vector<std::uint16_t> indices(QuadBatch::kMaxQuadsPerRun * 6);
  for (std::size_t q = 0; q < QuadBatch::kMaxQuadsPerRun; ++q) {
    const auto v = static_cast<std::uint16_t>(q * 4);
    const std::uint16_t quad[6] = {v,
                                   static_cast<std::uint16_t>(v + 1),
                                   static_cast<std::uint16_t>(v + 2),
                                   static_cast<std::uint16_t>(v + 2),
                                   static_cast<std::uint16_t>(v + 1),
                                   static_cast<std::uint16_t>(v + 3)};
    std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);
}

void Gles2Renderer::apply_default_gl_values() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  use_blend(kBlendSourceAlpha, kBlendOneMinusSourceAlpha);
  glClearColor(0, 0, 0, 1);
}

void Gles2Renderer::use_blend(int source, int destination) {
  if (source == blend_source_ && destination == blend_destination_) return;
  // Colour by the given factors; alpha always "over", so the frame stays opaque.
  glBlendFuncSeparate(static_cast<GLenum>(source), static_cast<GLenum>(destination), GL_ONE,
                      GL_ONE_MINUS_SRC_ALPHA);
  blend_source_ = source;
  blend_destination_ = destination;
}

void Gles2Renderer::use_texture(unsigned name) {
  if (name == bound_texture_) return;
  glBindTexture(GL_TEXTURE_2D, name);
  bound_texture_ = name;
}

void Gles2Renderer::draw(Scene& scene, const View& view) {
  if (!ok()) {
    if (!error_logged_) log("renderer: %s", error_.c_str());
    error_logged_ = true;
    return;
  }
  ++frames_drawn_;
  textures_.begin_frame();
  list_.build(scene, view.design_size(), textures_);
  submit(view);
}

void Gles2Renderer::submit(const View& view) {
  const Size frame = view.frame_size();
  const Size design = view.design_size();
  const auto w = static_cast<GLsizei>(frame.width), h = static_cast<GLsizei>(frame.height);
  glViewport(origin_x_, origin_y_, w, h);
  bound_texture_ = ~0u;  // uploads during the walk bound other textures
  // The clear keeps to the frame: the rest of the framebuffer is the host's.
  glEnable(GL_SCISSOR_TEST);
  glScissor(origin_x_, origin_y_, w, h);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  draw_calls_ = 0;
  if (list_.batch().runs().empty() || design.width <= 0 || design.height <= 0) return;

  const auto vertices = list_.batch().vertices();
  const std::size_t bytes = vertices.size() * sizeof(Vertex);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  if (bytes > vertex_buffer_bytes_) {
    vertex_buffer_bytes_ = std::max(bytes, vertex_buffer_bytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_buffer_bytes_), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);

  const QuadProgram& p = quad_program_;
  glUseProgram(p.program);
  // Design units onto clip space: the whole design space covers the whole frame.
  glUniform4f(p.u_transform, 2.0f / design.width, 2.0f / design.height, -1.0f, -1.0f);
  glUniform1i(p.u_texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnableVertexAttribArray(static_cast<GLuint>(p.a_position));
  glEnableVertexAttribArray(static_cast<GLuint>(p.a_texcoord));
  glEnableVertexAttribArray(static_cast<GLuint>(p.a_color));
  // The attribute pointers start at the first quad of a window that 16-bit indices can
  // address whole; each run draws from its own place in the index buffer, and a run that
  // reaches past the window starts the next one.
  const auto start_window = [&p](std::size_t first_quad) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const std::size_t base = first_quad * 4 * sizeof(Vertex);
    glVertexAttribPointer(static_cast<GLuint>(p.a_position), 2, GL_FLOAT, GL_FALSE, stride,
                          buffer_offset(base + offsetof(Vertex, x)));
    glVertexAttribPointer(static_cast<GLuint>(p.a_texcoord), 2, GL_FLOAT, GL_FALSE, stride,
                          buffer_offset(base + offsetof(Vertex, u)));
    glVertexAttribPointer(static_cast<GLuint>(p.a_color), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          buffer_offset(base + offsetof(Vertex, r)));
  };
  std::size_t window = 0;
  start_window(window);
  for (const DrawRun& run : list_.batch().runs()) {
    use_blend(run.key.blend_source, run.key.blend_destination);
    use_texture(run.key.texture);
    if (run.first_quad + run.quads > window + QuadBatch::kMaxQuadsPerRun) {
      window = run.first_quad;
      start_window(window);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_SHORT,
                   buffer_offset((run.first_quad - window) * 6 * sizeof(std::uint16_t)));
    ++draw_calls_;
  }
}

}  // namespace engine
