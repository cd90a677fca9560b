#include "engine/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/fast_trig.h"

namespace {

using engine::Point;
using engine::Rect;

const Rect box{{10, 20}, {30, 40}};  // x 10..40, y 20..60

TEST(RectContains, EdgesCountAsInside) {
  struct Case {
    Point p;
    bool inside;
  } cases[] = {
      {{10, 20}, true},     {{40, 60}, true},      {{25, 40}, true},      {{10, 60}, true},
      {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{25, 19.99f}, false}, {{25, 60.01f}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(box.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(RectIntersects, SharedEdgesAndCornersOverlap) {
  struct Case {
    Rect other;
    bool overlap;
  } cases[] = {
      {{{40, 20}, {10, 10}}, true},      // shares the right edge
      {{{40, 60}, {5, 5}}, true},        // shares the top right corner
      {{{0, 0}, {10, 20}}, true},        // shares the bottom left corner
      {{{40.5f, 20}, {10, 10}}, false},  // strictly right
      {{{10, 60.5f}, {10, 10}}, false},  // strictly above
      {{{0, 0}, {9.5f, 100}}, false},    // strictly left
      {{{20, 30}, {1, 1}}, true},        // inside
      {{{0, 0}, {100, 100}}, true},      // around
  };
  for (const auto& c : cases) {
    EXPECT_EQ(box.intersects(c.other), c.overlap) << c.other.origin.x << "," << c.other.origin.y;
    EXPECT_EQ(c.other.intersects(box), c.overlap) << "symmetric";
  }
}

}  // namespace

namespace {

TEST(FastTrig, SineAndCosineOfDegreesMatchTheLibrary) {
  // Every quarter and its edges, both signs, and turns far round.
  for (float degrees :
       {0.0f,   1.0f,   44.9f,  45.0f, 45.1f,  89.99f, 90.0f,   135.0f,  180.0f, 225.0f,   270.0f,
        314.9f, 359.9f, 360.0f, -0.5f, -45.0f, -90.0f, -179.0f, -271.0f, 725.5f, -3600.25f}) {
    float s = 0, c = 0;
    engine::sincos_degrees(degrees, s, c);
    const double r = degrees * std::numbers::pi / 180.0;
    EXPECT_NEAR(s, std::sin(r), 1e-6) << degrees;
    EXPECT_NEAR(c, std::cos(r), 1e-6) << degrees;
  }
}

}  // namespace
