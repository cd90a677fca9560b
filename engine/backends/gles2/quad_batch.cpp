#include "engine/backends/gles2/quad_batch.h"

#include <algorithm>

namespace engine {

void QuadBatch::grow() {
  const std::size_t capacity = std::max<std::size_t>(capacity_ * 2, 1024);
  std::unique_ptr<Vertex[]> bigger(new Vertex[capacity]);
  std::copy(vertices_.get(), vertices_.get() + count_, bigger.get());
  vertices_ = std::move(bigger);
  capacity_ = capacity;
}

void QuadBatch::add(const BatchKey& key, const Point corners[4], float u0, float v0, float u1,
                    float v1, Rgba c) {
  Vertex* v = add(key);
  const float us[4] = {u0, u1, u0, u1};
  const float vs[4] = {v1, v1, v0, v0};
  for (int i = 0; i < 4; ++i) v[i] = {corners[i].x, corners[i].y, us[i], vs[i], c.r, c.g, c.b, c.a};
}

}  // namespace engine
