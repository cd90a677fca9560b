// The page's home-screen icons: each its side; the plain one the pack icon's rounded square
// with clear corners; the maskable one opaque to its edges, with everything of the glass inside
// the middle circle (80% of the side) that every mask keeps.
#include "assets/page_icons.h"

#include <gtest/gtest.h>

#include <cmath>

namespace casebook::assets {
namespace {

TEST(PageIcons, PlainHasClearCornersMaskableKeepsTheGlassInItsSafeCircle) {
  for (const PageIcon& icon : kPageIcons) {
    SCOPED_TRACE(icon.file);
    const Image img = page_icon(icon);
    ASSERT_EQ(img.width, icon.side);
    ASSERT_EQ(img.height, icon.side);
    if (!icon.maskable) {
      EXPECT_EQ(img.at(0, 0).a, 0);
      EXPECT_EQ(img.at(icon.side - 1, icon.side - 1).a, 0);
      EXPECT_EQ(img.at(icon.side / 2, icon.side / 2).a, 255);
      continue;
    }
    int glass = 0, outside = 0, clear = 0;
    const float centre = icon.side / 2.0f, safe = 0.4f * icon.side;
    for (int y = 0; y < icon.side; ++y) {
      for (int x = 0; x < icon.side; ++x) {
        const Colour c = img.at(x, y);
        if (c.a != 255) ++clear;
        // The glass, its rim and its handle are the only warm or light pixels on the dark blue.
        if (c.r <= 100) continue;
        ++glass;
        if (std::hypot(x + 0.5f - centre, y + 0.5f - centre) > safe) ++outside;
      }
    }
    EXPECT_EQ(clear, 0) << "pixels not opaque";
    EXPECT_GT(glass, icon.side * icon.side / 10);
    EXPECT_EQ(outside, 0) << "glass pixels outside the safe circle";
  }
}

}  // namespace
}  // namespace casebook::assets
