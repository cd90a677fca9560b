/*
 * Keeps vertices in one growing array and, beside it, the runs that split it into draw calls.
 * Together the runs cover exactly the quads held, in order, so every change to one is matched in
 * the other.
 */
#include "engine/render/quad_batch.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Moves the vertices to a new array, so pointers from earlier add() calls are dead after it.
void QuadBatch::grow(std::size_t vertices) {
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
    // With 16380 quads in the run and 10 to add, 4 go here and 6 open a new run.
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
    // With the emptied run gone, the next quad can join the run before it if their keys match.
    if (runs_.back().quads == 0) runs_.pop_back();
  }
}

void QuadBatch::drop_front(std::size_t count) {
  count = std::min(count, count_ / 4);
  if (count == 0) return;
  std::memmove(vertices_.get(), vertices_.get() + count * 4, (count_ - count * 4) * sizeof(Vertex));
  count_ -= count * 4;
  std::size_t kept = 0;
  for (const DrawRun& r : runs_) {
    // For two runs of 5 quads and a count of 7, the first ends at 5 and goes; the second keeps
    // quads 7 to 9, now starting at 0.
    const std::size_t end = r.first_quad + r.quads;
    if (end <= count) continue;
    const std::size_t first = std::max(r.first_quad, count);
    runs_[kept++] = {r.key, first - count, end - first};
  }
  runs_.resize(kept);
}

}  // namespace engine
