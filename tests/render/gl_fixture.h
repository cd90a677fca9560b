// Offscreen GL for the renderer tests: a context per test over the asset fixture, and frames
// read back as pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/gles2/gles2_renderer.h"
#include "engine/backends/gles2/offscreen_context.h"
#include "engine/layer.h"
#include "engine/view.h"
#include "tests/render/asset_fixture.h"

namespace render_test {

struct Rgb {
  constexpr Rgb() = default;
  constexpr Rgb(int red, int green, int blue) : r(red), g(green), b(blue) {}
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

inline constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kWhite{255, 255, 255};

// A frame read back, top row first.
struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  // The pixel at (x, y), origin top left.
  Rgb at(int x, int y) const;
  // True when every channel is within tolerance of c.
  bool near(int x, int y, Rgb c, int tolerance = 3) const;
  // The number of pixels that are not black.
  int lit_pixels() const;
};

class GlTest : public AssetTest {
 protected:
  void TearDown() override;

  // A context and renderer of width x height pixels, with an empty texture cache; skips the
  // test when GL cannot be had.
  void make_context(int width, int height);
  // Draws the scene with the design space `design` over the whole frame, and reads it back.
  Frame draw(engine::Scene& scene, engine::Size design);

  std::unique_ptr<engine::OffscreenContext> context_;
  std::unique_ptr<engine::Gles2Renderer> renderer_;
  engine::View view_;
};

}  // namespace render_test

// Makes the context, or ends the test when it was skipped or failed.
#define MAKE_CONTEXT(w, h)                        \
  do {                                            \
    make_context(w, h);                           \
    if (IsSkipped() || HasFatalFailure()) return; \
  } while (0)
