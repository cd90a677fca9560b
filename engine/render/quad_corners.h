// A quad's corners and colour as the renderer builds them, and how they go into the batch.
#pragma once

#include <algorithm>

#include "engine/geometry.h"
#include "engine/render/affine.h"
#include "engine/render/quad_batch.h"

namespace engine {

// The four corners of a quad in the batch's order: bottom left, bottom right, top left, top
// right.
struct Corners {
  float x[4], y[4];
};

// The quad covering (0, 0)..(w, h) of the space m maps.
inline Corners corners_of(const Affine& m, float w, float h) {
  const float aw = m.a * w, bw = m.b * w, ch = m.c * h, dh = m.d * h;
  return {{m.tx, aw + m.tx, ch + m.tx, aw + ch + m.tx},
          {m.ty, bw + m.ty, dh + m.ty, bw + dh + m.ty}};
}

// Writes a quad's vertices, the whole texture over it, top row at the top.
inline void write_quad(Vertex* v, const Corners& k, Rgba c) {
  v[0] = {k.x[0], k.y[0], 0, 1, c.r, c.g, c.b, c.a};
  v[1] = {k.x[1], k.y[1], 1, 1, c.r, c.g, c.b, c.a};
  v[2] = {k.x[2], k.y[2], 0, 0, c.r, c.g, c.b, c.a};
  v[3] = {k.x[3], k.y[3], 1, 0, c.r, c.g, c.b, c.a};
}

// Whether a quad with these corners covers any pixel of the frame.
inline bool shows(const Corners& k, Size frame) {
  const float min_x = std::min(std::min(k.x[0], k.x[3]), std::min(k.x[1], k.x[2]));
  const float max_x = std::max(std::max(k.x[0], k.x[3]), std::max(k.x[1], k.x[2]));
  const float min_y = std::min(std::min(k.y[0], k.y[3]), std::min(k.y[1], k.y[2]));
  const float max_y = std::max(std::max(k.y[0], k.y[3]), std::max(k.y[1], k.y[2]));
  // A quad of no area, or one wholly beside the frame, covers no pixel. No short cuts, so
  // that a loop over many quads vectorises.
  return (max_x > min_x) & (max_y > min_y) & (max_x > 0) & (min_x < frame.width) & (max_y > 0) &
         (min_y < frame.height);
}

}  // namespace engine
