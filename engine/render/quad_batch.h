// The quads of one frame in drawing order, grouped into runs that share a texture and a
// blend: each run is one draw call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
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
    count_ = 0;
    runs_.clear();
  }

  // Room for one more quad of that key: its four vertices, bottom left, bottom right, top
  // left, top right, for the caller to write.
  Vertex* add(const BatchKey& key) {
    if (runs_.empty() || !(runs_.back().key == key) || runs_.back().quads >= kMaxQuadsPerRun)
      runs_.push_back({key, count_ / 4, 0});
    ++runs_.back().quads;
    if (count_ + 4 > capacity_) grow();
    Vertex* v = vertices_.get() + count_;
    count_ += 4;
    return v;
  }

  // Room for `count` more quads of that key, in a row, for the caller to write; runs split
  // where they are full, as they do for quads added one at a time.
  Vertex* add(const BatchKey& key, std::size_t count);
  // Takes back the last `count` quads added, room that was not written after all.
  void take_back(std::size_t count);
  // Takes out the first `count` quads (hidden under one drawn after them).
  void drop_front(std::size_t count);
  // Gives a run another texture (the one its quads were made for, known later).
  void set_run_texture(std::size_t run, unsigned texture) { runs_[run].key.texture = texture; }

  std::span<const Vertex> vertices() const { return {vertices_.get(), count_}; }
  const std::vector<DrawRun>& runs() const { return runs_; }
  std::size_t quad_count() const { return count_ / 4; }

 private:
  // Doubles the room for vertices until `vertices` fit, keeping those written.
  void grow(std::size_t vertices = 0);

  // Written but never zero-filled: only the first count_ vertices hold anything.
  std::unique_ptr<Vertex[]> vertices_;
  std::size_t count_ = 0, capacity_ = 0;
  std::vector<DrawRun> runs_;
};

}  // namespace engine
