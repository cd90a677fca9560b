/*
 * Stores each quad as four consecutive vertices and keeps the runs in step with them. Adding
 * extends the last run or opens another, and taking back shrinks runs from the end. A pointer
 * returned by add holds only until the array next grows.
 */
#include "engine/backends/gles2/quad_batch.h"

#include <algorithm>

namespace engine {

void QuadBatch::grow(std::size_t vertices) {
  // From 0, a request for 4 vertices gives 1024; from 1024, a request for 5000 doubles to 8192.
  std::size_t capacity = std::max<std::size_t>(capacity_ * 2, 1024);
  while (capacity < vertices) capacity *= 2;
  std::unique_ptr<Vertex[]> bigger(new Vertex[capacity]);
  std::copy(vertices_.get(), vertices_.get() + count_, bigger.get());
  vertices_ = std::move(bigger);
  capacity_ = capacity;
}

Vertex* QuadBatch::add(const BatchKey& key, std::size_t count) {
  if (count_ + 4 * count > capacity_) grow(count_ + 4 * count);
  Vertex* v = vertices_.get() + count_;
  for (std::size_t left = count; left > 0;) {
    if (runs_.empty() || !(runs_.back().key == key) || runs_.back().quads >= kMaxQuadsPerRun)
      runs_.push_back({key, count_ / 4, 0});
    // An empty batch given 20000 quads of one key gets runs of 16384 and 3616.
    const std::size_t taken = std::min(left, kMaxQuadsPerRun - runs_.back().quads);
    runs_.back().quads += taken;
    count_ += 4 * taken;
    left -= taken;
  }
  return v;
}

void QuadBatch::take_back(std::size_t count) {
  count = std::min(count, count_ / 4);
  count_ -= 4 * count;
  while (count > 0) {
    const std::size_t taken = std::min(count, runs_.back().quads);
    runs_.back().quads -= taken;
    count -= taken;
    if (runs_.back().quads == 0) runs_.pop_back();
  }
}

void QuadBatch::add(const BatchKey& key, const Point corners[4], float u0, float v0, float u1,
                    float v1, Rgba c) {
  Vertex* v = add(key);
  const float us[4] = {u0, u1, u0, u1};
  const float vs[4] = {v1, v1, v0, v0};
  for (int i = 0; i < 4; ++i) v[i] = {corners[i].x, corners[i].y, us[i], vs[i], c.r, c.g, c.b, c.a};
}

}  // namespace engine
