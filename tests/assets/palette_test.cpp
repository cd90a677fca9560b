// Palettes for the pack's large pictures: at most 256 colours, exact when a picture has no more,
// close to every pixel otherwise, and the same colour for the same pixel in every picture.
#include "assets/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "pack_fixture.h"

namespace casebook::assets {
namespace {

using testing::painted;

std::set<std::uint32_t> distinct(const Image& img) {
  std::set<std::uint32_t> out;
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    out.insert(std::uint32_t(img.rgba[i]) << 24 | std::uint32_t(img.rgba[i + 1]) << 16 |
               std::uint32_t(img.rgba[i + 2]) << 8 | img.rgba[i + 3]);
  }
  return out;
}

// The largest difference of any channel between the two pictures' pixels.
int worst_error(const Image& a, const Image& b) {
  int worst = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i)
    worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return worst;
}

TEST(Palette, KeepsAPictureOfFewColoursExactly) {
  const Image img = painted(50, 40, [](int x, int y) {
    return Colour{std::uint8_t(x % 16 * 16), std::uint8_t(y % 16 * 16), 7, 255};
  });
  ASSERT_EQ(distinct(img).size(), 256u);
  const Palette palette = Palette::of({&img});
  EXPECT_EQ(palette.colours().size(), 256u);
  EXPECT_EQ(palette.apply(img).rgba, img.rgba);
}

TEST(Palette, HoldsManyColoursInAtMostItsSizeAndCloseToEachPixel) {
  struct Case {
    const char* name;
    Image img;
    int most;
    int worst;  // largest error of a channel it may make
  };
  const Case cases[] = {
      // 65536 colours evenly spread: boxes of 16 x 16, so no channel is more than 8 off.
      {"red-green square",
       painted(256, 256,
               [](int x, int y) {
                 return Colour{std::uint8_t(x), std::uint8_t(y), 90, 255};
               }),
       256, 8},
      // A sky of smooth ramps behind a few flat shapes: the flat shapes keep their colours.
      {"ramps and shapes",
       painted(400, 300,
               [](int x, int y) {
                 if (x > 100 && x < 150 && y > 100 && y < 150) return Colour{200, 30, 30, 255};
                 return Colour{std::uint8_t(40 + y / 3), std::uint8_t(60 + x / 4), 200, 255};
               }),
       64, 10},
      // See-through edges: alpha is a channel like the others (none fully clear).
      {"alpha ramp",
       painted(256, 8,
               [](int x, int) {
                 return Colour{250, 250, 250, std::uint8_t(x | 1)};
               }),
       16, 8},
  };
  for (const Case& c : cases) {
    const Palette palette = Palette::of({&c.img}, c.most);
    EXPECT_LE(int(palette.colours().size()), c.most) << c.name;
    const Image out = palette.apply(c.img);
    EXPECT_LE(int(distinct(out).size()), c.most) << c.name;
    EXPECT_LE(worst_error(out, c.img), c.worst) << c.name;
    // The same pictures give the same palette.
    EXPECT_EQ(Palette::of({&c.img}, c.most).apply(c.img).rgba, out.rgba) << c.name;
  }
}

TEST(Palette, ShownOverTwoPicturesKeepsWhatTheyShareAlike) {
  // Two pictures with the same top half and different bottoms, each with more than 256 colours.
  auto card = [](int seed) {
    return painted(200, 200, [seed](int x, int y) {
      if (y < 100) return Colour{std::uint8_t(x), std::uint8_t(y * 2), 40, 255};
      return Colour{std::uint8_t(seed * 90), std::uint8_t(x ^ y), std::uint8_t(y), 255};
    });
  };
  const Image a = card(1), b = card(2);
  const Palette both = Palette::of({&a, &b});
  const Image qa = both.apply(a), qb = both.apply(b);
  EXPECT_TRUE(std::equal(qa.rgba.begin(), qa.rgba.begin() + 200 * 100 * 4, qb.rgba.begin()));
  EXPECT_NE(qa.rgba, qb.rgba);
  // A pixel alone maps as it does inside a picture.
  EXPECT_EQ(both.nearest(a.at(17, 150)), qa.at(17, 150));
  EXPECT_EQ(both.nearest(b.at(199, 3)), qb.at(199, 3));
}

TEST(Palette, DitheringShadesSmoothlyAndLeavesItsOwnColoursFlat) {
  // A slow ramp of 64 greys behind a flat red square, held in 17 colours: red and 16 greys,
  // bands four steps apart as in a room's shading.
  const Image img = painted(256, 64, [](int x, int y) {
    if (x >= 100 && x < 140 && y >= 20 && y < 44) return Colour{210, 20, 20, 255};
    const std::uint8_t g = std::uint8_t(60 + x / 4);
    return Colour{g, g, g, 255};
  });
  const Palette palette = Palette::of({&img}, 17);
  const Image plain = palette.apply(img), dithered = palette.dithered(img);
  // What the palette holds exactly stays exactly so: the red square is flat.
  ASSERT_EQ(palette.nearest(Colour{210, 20, 20, 255}), (Colour{210, 20, 20, 255}));
  for (int y = 20; y < 44; ++y)
    for (int x = 100; x < 140; ++x) ASSERT_EQ(dithered.at(x, y), (Colour{210, 20, 20, 255}));
  // Over each 4 x 4 block the dithered ramp is closer to the drawn one than the banded ramp.
  double banded = 0, smooth = 0;
  for (int by = 0; by < 16; by += 4) {
    for (int bx = 0; bx < 256; bx += 4) {
      double drawn = 0, a = 0, b = 0;
      for (int y = by; y < by + 4; ++y) {
        for (int x = bx; x < bx + 4; ++x) {
          drawn += img.at(x, y).g, a += plain.at(x, y).g, b += dithered.at(x, y).g;
        }
      }
      banded += std::abs(a - drawn) / 16, smooth += std::abs(b - drawn) / 16;
    }
  }
  EXPECT_LT(smooth, banded * 0.6) << "banded " << banded << ", dithered " << smooth;
  // A pixel alone dithers as it does at its place in the picture.
  for (auto [x, y] : {std::pair{0, 0}, {37, 5}, {255, 63}, {130, 2}})
    EXPECT_EQ(palette.dithered(img.at(x, y), x, y), dithered.at(x, y)) << x << ", " << y;
}

TEST(Palette, ErrorDiffusionKeepsTheShadeAndFineLinesInFewColours) {
  // A ramp of greys crossed by one-pixel dark lines every six rows, held in 2 colours and in
  // 9: over any 8 x 6 block the diffused picture keeps the drawn mean, and the lines stay.
  const Image img = painted(256, 48, [](int x, int y) {
    if (y % 6 == 0) return Colour{40, 40, 40, 255};
    const std::uint8_t g = std::uint8_t(80 + x / 2);
    return Colour{g, g, g, 255};
  });
  for (int size : {2, 9}) {
    const Palette palette = Palette::of({&img}, size);
    const Image diffused = palette.diffused(img), plain = palette.apply(img);
    double banded = 0, smooth = 0;
    for (int by = 1; by + 6 <= 48; by += 6) {
      for (int bx = 0; bx < 256; bx += 8) {
        double drawn = 0, a = 0, b = 0;
        for (int y = by; y < by + 5; ++y) {
          for (int x = bx; x < bx + 8; ++x) {
            drawn += img.at(x, y).g, a += plain.at(x, y).g, b += diffused.at(x, y).g;
          }
        }
        banded += std::abs(a - drawn) / 40, smooth += std::abs(b - drawn) / 40;
      }
    }
    EXPECT_LT(smooth, banded * 0.6)
        << size << " colours: banded " << banded << ", diffused " << smooth;
    int line = 0, between = 0;
    for (int x = 0; x < 256; ++x) line += diffused.at(x, 12).g, between += diffused.at(x, 15).g;
    EXPECT_LT(line * 1.3, between) << size << " colours: the line is lost";
    for (std::size_t i = 0; i < diffused.rgba.size(); i += 4) {
      const Colour c{diffused.rgba[i], diffused.rgba[i + 1], diffused.rgba[i + 2], 255};
      ASSERT_EQ(palette.nearest(c), c) << "a colour outside the palette";
    }
  }
}

TEST(Palette, MakesEveryClearPixelOneClearColour) {
  const Image img = painted(300, 300, [](int x, int y) {
    if ((x + y) % 2) return Colour{std::uint8_t(x), std::uint8_t(y), 1, 0};
    return Colour{std::uint8_t(y), std::uint8_t(x), 200, 255};
  });
  const Image out = Palette::of({&img}).apply(img);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) {
      if ((x + y) % 2 == 0) continue;
      ASSERT_EQ(out.at(x, y), (Colour{0, 0, 0, 0})) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace casebook::assets
