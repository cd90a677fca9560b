// The pack's PNG encoder: each kind of picture in the smallest colour type that holds it,
// decoded by the game's decoder to exactly the pixels drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/image.h"
#include "engine/pack/image_decode.h"
#include "pack_fixture.h"

namespace casebook::assets {
namespace {

using testing::painted;

// Runs a table of painted pictures through one loop that encodes each, reads the PNG header bytes
// directly, decodes the result and compares size and pixels with the source. The painters'
// formulas fix how many distinct colours a picture has, and so which colour type is expected.
std::uint8_t byte(int v) {
  return std::uint8_t(v & 255);
}

TEST(PngEncoder, KeepsEveryPixelInTheSmallestColourType) {
  struct Case {
    std::string name;
    Image img;
    // PNG's own numbering: 2 is RGB, 3 palette, 4 grey with alpha, 6 RGBA.
    int colour_type;
  };
  const std::vector<Case> cases = {
      {"few colours, some see-through",
       painted(
           40, 30,
           [](int x, int y) {
             return Colour{byte(x % 4 * 60), byte(y % 4 * 60), 9, byte((x + y) % 3 == 0 ? 0 : 255)};
           }),
       3},
      {"one pixel",
       painted(1, 1,
               [](int, int) {
                 return Colour{1, 2, 3, 4};
               }),
       3},
      {"opaque grey ramp",
       painted(300, 3,
               [](int x, int y) {
                 // x + y runs to 301 and wraps at 256, so all 256 greys occur, exactly filling the
                 // largest palette PNG allows.
                 const std::uint8_t g = byte(x + y);
                 return Colour{g, g, g, 255};
               }),
       3},
      {"grey with many alphas",
       painted(64, 64,
               [](int x, int y) {
                 // 64 greys times 64 alphas give 4096 distinct pairs, too many for a palette.
                 const std::uint8_t g = byte(x * 4);
                 return Colour{g, g, g, byte(y * 4)};
               }),
       4},
      {"opaque colour",
       painted(64, 48,
               [](int x, int y) {
                 return Colour{byte(x * 4), byte(y * 5), byte(x * y), 255};
               }),
       2},
      {"colour and alpha",
       painted(64, 48,
               [](int x, int y) {
                 return Colour{byte(x * 4), byte(y * 5), byte(x ^ y), byte(x * 3 + y)};
               }),
       6},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> png = encode_png(c.img);
    ASSERT_GT(png.size(), 26u) << c.name;
    // The 8-byte signature, the IHDR length and type, then width and height take 24 bytes, putting
    // bit depth at 24 and colour type at 25.
    EXPECT_EQ(png[24], 8) << c.name << ": bit depth";
    EXPECT_EQ(png[25], c.colour_type) << c.name << ": colour type";
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    std::string error;
    ASSERT_TRUE(engine::decode_png(png.data(), png.size(), w, h, &pixels, &error))
        << c.name << ": " << error;
    EXPECT_EQ(w, c.img.width) << c.name;
    EXPECT_EQ(h, c.img.height) << c.name;
    EXPECT_EQ(pixels, c.img.rgba) << c.name << ": the pixels changed";
    // Encoding must be deterministic.
    EXPECT_EQ(encode_png(c.img), png) << c.name << ": the same picture, other bytes";
  }
}

}  // namespace
}  // namespace casebook::assets
