// The 4:3 picture on surfaces of every shape, and touches carried into it or dropped on the
// bars.
#include "hosts/common/letterbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hostcommon {
namespace {

TEST(Letterbox, FitsTheLargestCentredFourByThreeRectangle) {
  struct Case {
    int w, h;
    bool stretch;
    PixelBox picture;
  } cases[] = {
      {1024, 768, false, {0, 0, 1024, 768}},      // already 4:3: no bars
      {1280, 720, false, {160, 0, 960, 720}},     // wide: bars left and right
      {2532, 1170, false, {486, 0, 1560, 1170}},  // a phone in landscape at 3x
      {1170, 2532, false, {0, 827, 1170, 878}},   // the same phone in portrait: above and below
      {1001, 750, false, {0, 0, 1000, 750}},      // one pixel too wide: a bar of one pixel
      {801, 600, false, {0, 0, 800, 600}},
      {100, 1, false, {49, 0, 1, 1}},  // never below one pixel
      {0, -5, false, {0, 0, 1, 1}},
      {1280, 720, true, {0, 0, 1280, 720}},  // stretched: the whole surface
  };
  for (const Case& c : cases) {
    Letterbox box;
    box.fit(c.w, c.h, c.stretch);
    const PixelBox& p = box.picture();
    EXPECT_EQ(p, c.picture) << c.w << " x " << c.h << ": " << p.x << "," << p.y << " " << p.w
                            << " x " << p.h;
    // Within the surface, centred to the pixel, and as near 4:3 as whole pixels allow.
    EXPECT_LE(p.x + p.w, box.surface_w());
    EXPECT_LE(p.y + p.h, box.surface_h());
    EXPECT_LE(std::abs((box.surface_w() - p.w) - 2 * p.x), 1);
    EXPECT_LE(std::abs((box.surface_h() - p.h) - 2 * p.y), 1);
    if (!c.stretch && p.w > 1 && p.h > 1) {
      EXPECT_LE(std::abs(p.w * 3 - p.h * 4), 3) << c.w << " x " << c.h;
    }
    EXPECT_EQ(box.has_bars(), p.w != box.surface_w() || p.h != box.surface_h());
  }
}

TEST(Letterbox, GivesTheViewportFromTheBottomEdge) {
  Letterbox box;
  box.fit(1170, 2532);
  // 827 above, 878 tall, 827 below.
  EXPECT_EQ(box.gl_y(), 827);
  box.fit(1280, 720);
  EXPECT_EQ(box.gl_y(), 0);
}

TEST(TouchGate, CarriesTouchesOnThePictureAndDropsThoseLandingOnBars) {
  Letterbox box;
  box.fit(1280, 720);  // the picture spans x 160 to 1120
  using Phase = TouchGate::Phase;
  struct Step {
    Phase phase;
    int id;
    float x, y;
    bool passes;
    float px, py;  // picture pixels when passed
  } steps[] = {
      {Phase::began, 0, 640, 360, true, 480, 360},   // the middle
      {Phase::moved, 0, 1200, 100, true, 960, 100},  // dragged onto a bar: held at the edge
      {Phase::moved, 0, -50, 800, true, 0, 720},     // off the surface: the corner
      {Phase::ended, 0, 1110, 10, true, 950, 10},
      {Phase::moved, 0, 640, 360, false, 0, 0},  // ended: its moves go nowhere
      {Phase::began, 1, 100, 360, false, 0, 0},  // lands on the left bar
      {Phase::moved, 1, 640, 360, false, 0, 0},  // then slides onto the picture
      {Phase::ended, 1, 640, 360, false, 0, 0},
      {Phase::began, 2, 160, 0, true, 0, 0},  // the picture's edge is on it
      {Phase::began, 3, 1120, 720, true, 960, 720},
      {Phase::ended, 3, 1120, 720, true, 960, 720},
      {Phase::began, 2, 10, 10, false, 0, 0},  // id 2 lands again, on a bar
      {Phase::ended, 2, 640, 360, false, 0, 0},
  };
  TouchGate gate;
  int n = 0;
  for (const Step& s : steps) {
    float x = s.x, y = s.y;
    ASSERT_EQ(gate.pass(s.phase, s.id, x, y, box), s.passes) << "step " << n;
    if (s.passes) {
      EXPECT_FLOAT_EQ(x, s.px) << "step " << n;
      EXPECT_FLOAT_EQ(y, s.py) << "step " << n;
    }
    ++n;
  }
  float x = 640, y = 360;
  ASSERT_TRUE(gate.pass(Phase::began, 5, x, y, box));
  gate.clear();
  EXPECT_FALSE(gate.pass(Phase::ended, 5, x, y, box)) << "cleared touches are forgotten";
}

TEST(TouchGate, HostCommandsPassAsTheirTouchesAndOthersAlways) {
  Letterbox box;
  box.fit(1280, 720);
  using Kind = hosts::HostCommand::Kind;
  TouchGate gate;
  hosts::HostCommand down{Kind::touch_began, 4, 640, 360};
  ASSERT_TRUE(gate.pass(down, box));
  EXPECT_FLOAT_EQ(down.x, 480);
  hosts::HostCommand cancel{Kind::touch_cancelled, 4, 1200, 360};
  ASSERT_TRUE(gate.pass(cancel, box)) << "a cancel ends the touch as an end does";
  EXPECT_FLOAT_EQ(cancel.x, 960);
  hosts::HostCommand on_bar{Kind::touch_began, 6, 100, 360};
  EXPECT_FALSE(gate.pass(on_bar, box));
  hosts::HostCommand back{Kind::back, 0, 100, 360};
  EXPECT_TRUE(gate.pass(back, box));
  EXPECT_FLOAT_EQ(back.x, 100) << "a command that is not a touch is left as it is";
}

}  // namespace
}  // namespace hostcommon
