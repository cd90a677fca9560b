// The web build's stb_truetype backend against SDL2_ttf, the desktop's: a label must have the
// same size on every platform and its text the same placement.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/backends/sdl/sdl_ttf_face.h"
#include "engine/backends/stb/stb_truetype_face.h"
#include "fixtures.h"

namespace {

const std::string kFont = fixtures::font_folder() + "/DejaVuSans-Bold.ttf";

struct Ink {
  double total = 0, x = 0, y = 0;  // coverage and its centre
};

Ink ink_of(const engine::TextImage& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const double a = image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
      ink.total += a;
      ink.x += a * x;
      ink.y += a * y;
    }
  if (ink.total > 0) {
    ink.x /= ink.total;
    ink.y /= ink.total;
  }
  return ink;
}

// What the game draws (the timer and the hint counter) and a line of letters.
TEST(TextBackends, StbTruetypeLaysTextOutAsSdlTtf) {
  struct Case {
    const char* text;
    int size;
    bool exact_width;
  };
  const Case cases[] = {
      {"02:00", 20, true}, {"01:59", 20, true},       {"00:07", 20, true},
      {"2", 30, true},     {"5", 30, true},           {"0", 12, true},
      {"10:48", 48, true}, {"Hello World", 20, true}, {"Wavy Jigsaw", 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size));
    auto sdl = engine::SdlTtfFace::open(kFont, c.size);
    auto stb = engine::StbTruetypeFace::open(kFont, c.size);
    ASSERT_TRUE(sdl && stb);
    const engine::Size want = sdl->measure(c.text);
    const engine::Size got = stb->measure(c.text);
    EXPECT_EQ(got.height, want.height);
    if (c.exact_width)
      EXPECT_EQ(got.width, want.width);
    else
      EXPECT_NEAR(got.width, want.width, want.width * 0.03);

    const engine::TextImage a = sdl->render(c.text);
    const engine::TextImage b = stb->render(c.text);
    EXPECT_EQ(b.width, static_cast<int>(got.width));
    EXPECT_EQ(b.height, static_cast<int>(got.height));
    ASSERT_EQ(b.pixels.size(), static_cast<std::size_t>(b.width) * b.height * 4);
    // Same amount of ink in the same place: hinting moves edges, not glyphs.
    const Ink ia = ink_of(a), ib = ink_of(b);
    EXPECT_NEAR(ib.total, ia.total, ia.total * 0.08);
    // Letters SDL2_ttf kerns or hints to other advances drift a little along the line.
    EXPECT_NEAR(ib.x, ia.x, c.exact_width ? 0.6 : 1.5);
    EXPECT_NEAR(ib.y, ia.y, 0.6);
  }
}

TEST(TextBackends, StbTruetypeRefusesWhatIsNotAFont) {
  const std::string folder = fixtures::make_folder("not-fonts");
  fixtures::write_text(folder + "/text.ttf", "this is not a TrueType font at all");
  fixtures::write_text(folder + "/empty.ttf", "");
  // A real font cut short inside its table directory, and after it.
  std::ifstream in(kFont, std::ios::binary);
  const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fixtures::write_text(folder + "/cut-directory.ttf", font.substr(0, 64));
  fixtures::write_text(folder + "/cut-tables.ttf", font.substr(0, font.size() / 2));
  // A glyph count larger than the glyph index table holds.
  std::string garbled = font;
  const std::size_t tables =
      (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = 12 + i * 16;
    if (font.compare(record, 4, "maxp") != 0) continue;
    const std::size_t at = (static_cast<unsigned char>(font[record + 8]) << 24 |
                            static_cast<unsigned char>(font[record + 9]) << 16 |
                            static_cast<unsigned char>(font[record + 10]) << 8 |
                            static_cast<unsigned char>(font[record + 11])) +
                           4;
    garbled[at] = garbled[at + 1] = '\xff';
  }
  fixtures::write_text(folder + "/garbled.ttf", garbled);
  for (const char* name : {"text.ttf", "empty.ttf", "cut-directory.ttf", "cut-tables.ttf",
                           "garbled.ttf", "missing.ttf"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(engine::StbTruetypeFace::open(folder + "/" + name, 20), nullptr);
  }
  EXPECT_EQ(engine::StbTruetypeFace::open(kFont, 0), nullptr);
}

// Small fonts each broken where stb_truetype would follow an offset, a divisor or a
// recursion unchecked: refused whole, or opened with the broken glyphs left out.
TEST(TextBackends, StbTruetypeChecksWhatItFollows) {
  const struct {
    const char* file;
    bool opens;
    bool has_a;
  } rows[] = {
      {"tiny.ttf", true, true},
      {"units-per-em-zero.ttf", false, false},
      {"cmap-format-2.ttf", false, false},
      {"cmap4-bad-search-range.ttf", false, false},
      {"cmap4-range-offset-out.ttf", false, false},
      {"cmap12-groups-past-end.ttf", false, false},
      {"composite-of-itself.ttf", true, true},  // 'B' is the broken glyph
      {"composite-cycle.ttf", true, false},
      {"composite-deep.ttf", true, true},
      {"composite-matching-points.ttf", true, true},
      {"composite-placed-past-16-bits.ttf", true, true},
      {"loca-past-glyf.ttf", true, false},
      {"loca-backwards.ttf", true, false},
      {"glyph-flags-past-end.ttf", true, false},
      {"glyph-huge-box.ttf", true, true},
      {"glyph-last-contour-one-off-curve-point.ttf", true, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    for (int size : {12, 60}) {
      auto face = engine::StbTruetypeFace::open(
          std::string(CASEBOOK_FONT_REGRESSIONS) + "/" + r.file, size);
      ASSERT_EQ(face != nullptr, r.opens);
      if (!face) continue;
      EXPECT_EQ(face->has_glyph('A'), r.has_a);
      const engine::Size s = face->measure("ABBA");
      const engine::TextImage image = face->render("ABBA");
      if (image.width > 0) {
        EXPECT_EQ(image.width, int(s.width));
        EXPECT_EQ(image.height, int(s.height));
      }
      EXPECT_EQ(image.pixels.size(), std::size_t(image.width) * std::size_t(image.height) * 4);
    }
  }
}

TEST(TextBackends, StbTruetypeTakesAnyUtf8) {
  auto stb = engine::StbTruetypeFace::open(kFont, 20);
  ASSERT_TRUE(stb);
  // Accented letters, a code point the font lacks, and malformed or cut sequences.
  for (const char* text : {"caf\xc3\xa9", "\xe2\x98\x83", "\xff\xfe", "ab\xe2\x98", "\xc3"}) {
    SCOPED_TRACE(text);
    const engine::Size s = stb->measure(text);
    EXPECT_GT(s.width, 0);
    const engine::TextImage image = stb->render(text);
    EXPECT_EQ(image.width, static_cast<int>(s.width));
  }
  EXPECT_EQ(stb->measure("").width, 0);
  EXPECT_TRUE(stb->render("").pixels.empty());
}

}  // namespace
