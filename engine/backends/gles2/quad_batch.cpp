#include "engine/backends/gles2/quad_batch.h"

namespace engine {

void QuadBatch::add(const BatchKey& key, const Point corners[4], float u0, float v0, float u1,
                    float v1, Rgba c) {
  const std::size_t quad = quad_count();
  if (runs_.empty() || !(runs_.back().key == key) || runs_.back().quads >= kMaxQuadsPerRun)
    runs_.push_back({key, quad, 0});
  ++runs_.back().quads;
  const float us[4] = {u0, u1, u0, u1};
  const float vs[4] = {v1, v1, v0, v0};
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({corners[i].x, corners[i].y, us[i], vs[i], c.r, c.g, c.b, c.a});
}

}  // namespace engine
