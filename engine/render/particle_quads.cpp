#include "engine/render/particle_quads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/fast_trig.h"
#include "engine/particle_system.h"
#include "engine/render/quad_corners.h"
#include "engine/vector_loops.h"

namespace engine {
namespace {

// Slots worked out at once: enough for the loops to run at full width, few enough to stay
// in the first-level cache.
constexpr std::size_t kBlock = 64;

// A 0..1 channel as 0..255, in a lane as wide as a float's, so that loops over both
// vectorise four at a time.
inline std::int32_t to_channel(float v) {
  return static_cast<std::int32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Scales a 0..255 channel by another.
inline std::int32_t times(std::int32_t a, std::int32_t b) {
  return (a * b + 127) / 255;
}

// Four channels in one word, so that the vectorised loop keeps one lane a quad.
inline std::uint32_t packed(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | g << 8 | b << 16 | a << 24;
}

inline Rgba unpacked(std::uint32_t word) {
  return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
          static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
}

// How a system's particles map into the parent's space.
struct Placement {
  Affine parent;
  float sx, sy;  // the system's scale
  Point here;    // the system's position
  std::int32_t tint[4];
  Size frame;  // the frame quads are culled against
};

// A particle's corners: from its centre c, at c -u -v, c +u -v, c -u +v and c +u +v, u and
// v its turned half sides (cs, sn) scaled by the system and mapped by the parent. Free
// particles are drawn from where each was born (ox, oy), the others from the system's
// position.
template <bool kFree>
inline Corners particle_corners(const Placement& m, float ox, float oy, float pos_x, float pos_y,
                                float cs, float sn) {
  const Affine& p = m.parent;
  if (!kFree) ox = m.here.x, oy = m.here.y;
  const Point c = p.apply(ox + pos_x * m.sx, oy + pos_y * m.sy);
  // The parent's axes scaled by the system's x and y scale.
  const float ux = cs * (m.sx * p.a) - sn * (m.sx * p.c),
              uy = cs * (m.sx * p.b) - sn * (m.sx * p.d);
  const float vx = sn * (m.sy * p.a) + cs * (m.sy * p.c),
              vy = sn * (m.sy * p.b) + cs * (m.sy * p.d);
  return {{c.x - ux - vx, c.x + ux - vx, c.x - ux + vx, c.x + ux + vx},
          {c.y - uy - vy, c.y + uy - vy, c.y - uy + vy, c.y + uy + vy}};
}

// Writes the quads of slots [first, first + n), n at most a block, from v on; returns the end
// of what it wrote. All the slots are worked out at once into local arrays, without
// branches, with the short series for the rotation; the rare rotation too large for it is
// done again while the quads are written. The loop runs on to a multiple of four slots (the
// arrays have room for that) so that it has no odd slots to finish one by one. Free
// particles, culling and tint are the template's, so that the loop has no tests but its own.
template <bool kFree, bool kCulled, bool kTinted>
CASEBOOK_WIDE_VECTORS Vertex* write_block(const Placement& m, const ParticleArrays& a,
                                          std::size_t first, std::size_t n, Vertex* v) {
  float x[4][kBlock], y[4][kBlock];  // corners
  std::uint32_t colour[kBlock];
  std::int32_t drawn[kBlock];
  const float* life = a.life + first;
  const float* size = a.size + first;
  const float* rotation = a.rotation + first;
  const float* pos_x = a.pos_x + first;
  const float* pos_y = a.pos_y + first;
  const float* start_x = a.start_x + first;
  const float* start_y = a.start_y + first;
  const float* const channel[4] = {a.color[0] + first, a.color[1] + first, a.color[2] + first,
                                   a.color[3] + first};
  const std::size_t whole = (n + 3) & ~std::size_t{3};
  for (std::size_t i = 0; i < whole; ++i) {
    const float turn = rotation[i];
    float s, c;
    sincos_degrees_near(std::abs(turn) < 1e6f ? turn : 0.0f, s, c);
    const float half = size[i] * 0.5f;
    const bool turned = turn != 0;
    const Corners q =
        particle_corners<kFree>(m, kFree ? start_x[i] : 0.0f, kFree ? start_y[i] : 0.0f, pos_x[i],
                                pos_y[i], turned ? c * half : half, turned ? s * half : 0.0f);
    for (int j = 0; j < 4; ++j) {
      x[j][i] = q.x[j];
      y[j][i] = q.y[j];
    }
    std::int32_t rgba[4];
    for (int j = 0; j < 4; ++j) {
      const std::int32_t value = to_channel(channel[j][i]);
      rgba[j] = kTinted ? times(value, m.tint[j]) : value;
    }
    colour[i] = packed(static_cast<std::uint32_t>(rgba[0]), static_cast<std::uint32_t>(rgba[1]),
                       static_cast<std::uint32_t>(rgba[2]), static_cast<std::uint32_t>(rgba[3]));
    drawn[i] = kCulled ? (life[i] > 0) & shows(q, m.frame) : life[i] > 0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    Corners q{{x[0][i], x[1][i], x[2][i], x[3][i]}, {y[0][i], y[1][i], y[2][i], y[3][i]}};
    bool draw = drawn[i] != 0;
    if (!(std::abs(rotation[i]) < 1e6f)) {  // far out, or not a number
      float s, c;
      sincos_degrees(rotation[i], s, c);
      const float half = size[i] * 0.5f;
      q = particle_corners<kFree>(m, start_x[i], start_y[i], pos_x[i], pos_y[i], c * half,
                                  s * half);
      draw = life[i] > 0 && (!kCulled || shows(q, m.frame));
    }
    if (!draw) continue;
    write_quad(v, q, unpacked(colour[i]));
    v += 4;
  }
  return v;
}

}  // namespace

void add_particle_quads(const ParticleSystem& system, const Affine& parent, const BatchKey& key,
                        const Size* frame, QuadBatch& batch) {
  const ParticleArrays& a = system.arrays();
  const std::size_t slots = a.end - a.first;
  if (slots == 0) return;
  const Color3 c = system.color();
  const Placement m{parent,
                    system.scale_x(),
                    system.scale_y(),
                    system.position(),
                    {c.r, c.g, c.b, system.opacity()},
                    frame ? *frame : Size{}};
  const bool free = system.definition().position_type == 0;
  // Scaling by 255 changes nothing.
  const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || system.opacity() != 255;
  using Writer = decltype(&write_block<false, false, false>);
  static constexpr Writer kWriters[8] = {
      write_block<false, false, false>, write_block<false, false, true>,
      write_block<false, true, false>,  write_block<false, true, true>,
      write_block<true, false, false>,  write_block<true, false, true>,
      write_block<true, true, false>,   write_block<true, true, true>};
  const Writer writer = kWriters[4 * free + 2 * (frame != nullptr) + tinted];
  // Room for every slot; what is not written (gaps, culled quads) is given back.
  Vertex* const start = batch.add(key, slots);
  Vertex* v = start;
  for (std::size_t done = 0; done < slots; done += kBlock)
    v = writer(m, a, a.first + done, std::min(kBlock, slots - done), v);
  batch.take_back(slots - static_cast<std::size_t>(v - start) / 4);
}

}  // namespace engine
