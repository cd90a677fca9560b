// The quads of one frame in drawing order, grouped into runs that share a texture and a
// blend: each run is one draw call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Vertex {
  float x, y;  // design units, y up
  float u, v;
  std::uint8_t r, g, b, a;
};

struct BatchKey {
  unsigned texture = 0;
  int blend_source = 0;
  int blend_destination = 0;
  friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

struct DrawRun {
  BatchKey key;
  std::size_t first_quad = 0;
  std::size_t quads = 0;
};

struct Rgba {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

class QuadBatch {
 public:
  // Quads one draw call may hold: their vertices must be addressable by 16-bit indices.
  static constexpr std::size_t kMaxQuadsPerRun = 16384;

  // Starts a new frame, keeping the buffers' capacity.
  void clear() {
    vertices_.clear();
    runs_.clear();
  }

  // Appends a quad. Corners in the order bottom left, bottom right, top left, top right;
  // (u0, v0) is the texture coordinate of the top left corner, (u1, v1) of the bottom right.
  void add(const BatchKey& key, const Point corners[4], float u0, float v0, float u1, float v1,
           Rgba colour);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<DrawRun>& runs() const { return runs_; }
  std::size_t quad_count() const { return vertices_.size() / 4; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<DrawRun> runs_;
};

}  // namespace engine
