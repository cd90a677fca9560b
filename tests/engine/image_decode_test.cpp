// PNG decoding: every colour type, bit depth and interlacing gives the RGBA the PNG rules
// give; anything that is not a PNG, or is larger than a texture may be, is refused whole.
#include "engine/pack/image_decode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "png_writer.h"

namespace {

using fixtures::PngPicture;
using Bytes = std::vector<std::uint8_t>;

unsigned hash(int x, int y, int c) {
  unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ unsigned(c + 1) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

unsigned max_sample(int depth) {
  return (1u << depth) - 1;
}

// A sample as eight bits: low depths scaled up, 16 bits taken from the high byte.
std::uint8_t to8(unsigned v, int depth) {
  if (depth == 16) return std::uint8_t(v >> 8);
  return std::uint8_t(v * 255 / max_sample(depth));
}

struct Format {
  int colour_type, bit_depth;
  bool interlaced, transparent_colour;
};

std::string name_of(const Format& f) {
  return "type" + std::to_string(f.colour_type) + "_" + std::to_string(f.bit_depth) + "bit" +
         (f.interlaced ? "_interlaced" : "") + (f.transparent_colour ? "_trns" : "");
}

// The key of the transparent colour, per channel, at the bit depth.
unsigned key_sample(int depth, int c) {
  const unsigned eight[3] = {100, 50, 200};
  if (depth == 16) return eight[c] * 257;
  if (depth == 8) return eight[c];
  return max_sample(depth) / 2 + unsigned(c);
}

// A picture of the format with its samples, and the RGBA the PNG rules make of them.
struct Fixture {
  PngPicture picture;
  Bytes expected;
};

Fixture make(const Format& f) {
  Fixture out;
  PngPicture& s = out.picture;
  s.width = 13;
  s.height = 11;
  s.colour_type = f.colour_type;
  s.bit_depth = f.bit_depth;
  s.interlaced = f.interlaced;
  const int depth = f.bit_depth;
  const bool keyed = f.transparent_colour && (f.colour_type == 0 || f.colour_type == 2);
  s.sample = [=](int x, int y, int c) -> unsigned {
    if (f.colour_type == 3) return hash(x, y, 0) % (max_sample(depth) + 1);
    // Every fourth pixel wears the transparent colour; at 16 bits some others differ from it
    // in the low byte only, which must not make them transparent.
    if ((x + y) % 4 == 0 && c < 3 && f.colour_type != 4 && f.colour_type != 6)
      return key_sample(depth, c);
    if ((x + y) % 4 == 1 && depth == 16 && c < 3 && (f.colour_type == 0 || f.colour_type == 2))
      return key_sample(depth, c) + (c == 0 ? 1 : 0);
    const unsigned h = hash(x, y, c);
    return depth == 16 ? (h & 255) * 257 : h % (max_sample(depth) + 1);
  };
  if (f.colour_type == 3) {
    const int entries = 1 << std::min(depth, 8);
    for (int i = 0; i < entries; ++i)
      for (int c = 0; c < 3; ++c) s.palette.push_back(std::uint8_t(hash(i, 99, c)));
    if (f.transparent_colour)
      for (int i = 0; i < std::min(entries, 5); ++i) s.trns.push_back(std::uint8_t(i * 60));
  } else if (keyed) {
    for (int c = 0; c < (f.colour_type == 2 ? 3 : 1); ++c) {
      const unsigned k = key_sample(depth, c);
      s.trns.push_back(std::uint8_t(k >> 8));
      s.trns.push_back(std::uint8_t(k & 0xff));
    }
  }
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      std::uint8_t rgba[4] = {0, 0, 0, 255};
      const auto v = [&](int c) { return s.sample(x, y, c); };
      switch (f.colour_type) {
        case 0:
        case 4:
          rgba[0] = rgba[1] = rgba[2] = to8(v(0), depth);
          if (f.colour_type == 4) rgba[3] = to8(v(1), depth);
          if (keyed && v(0) == key_sample(depth, 0)) rgba[3] = 0;
          break;
        case 2:
        case 6:
          for (int c = 0; c < 3; ++c) rgba[c] = to8(v(c), depth);
          if (f.colour_type == 6) rgba[3] = to8(v(3), depth);
          if (keyed && v(0) == key_sample(depth, 0) && v(1) == key_sample(depth, 1) &&
              v(2) == key_sample(depth, 2))
            rgba[3] = 0;
          break;
        case 3: {
          const unsigned i = v(0);
          for (int c = 0; c < 3; ++c) rgba[c] = s.palette[i * 3 + unsigned(c)];
          if (i < s.trns.size()) rgba[3] = s.trns[i];
          break;
        }
      }
      out.expected.insert(out.expected.end(), rgba, rgba + 4);
    }
  }
  return out;
}

std::vector<Format> every_format() {
  const std::pair<int, std::vector<int>> depths[] = {
      {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  std::vector<Format> out;
  for (const auto& [type, list] : depths)
    for (int depth : list)
      for (bool interlaced : {false, true})
        for (bool trns : {false, true})
          if (!trns || type == 0 || type == 2 || type == 3)
            out.push_back({type, depth, interlaced, trns});
  return out;
}

Bytes bytes_of(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

class EveryPngFormat : public ::testing::TestWithParam<Format> {};

TEST_P(EveryPngFormat, DecodesToTheRgbaOfThePngRules) {
  const Fixture f = make(GetParam());
  const Bytes png = bytes_of(fixtures::write_png_bytes(f.picture));
  int w = 0, h = 0;
  Bytes pixels;
  std::string error;
  ASSERT_TRUE(engine::decode_png(png.data(), png.size(), w, h, &pixels, &error)) << error;
  EXPECT_EQ(w, 13);
  EXPECT_EQ(h, 11);
  ASSERT_EQ(pixels.size(), f.expected.size());
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const int x = int(i / 4) % w, y = int(i / 4) / w;
    ASSERT_EQ(Bytes(pixels.begin() + long(i), pixels.begin() + long(i) + 4),
              Bytes(f.expected.begin() + long(i), f.expected.begin() + long(i) + 4))
        << "pixel " << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Png, EveryPngFormat, ::testing::ValuesIn(every_format()),
                         [](const auto& param_info) { return name_of(param_info.param); });

PngPicture plain(int w, int h) {
  PngPicture s;
  s.width = w;
  s.height = h;
  s.sample = [](int x, int y, int c) { return hash(x, y, c) & 255; };
  return s;
}

TEST(PngRefusal, WhatIsNotADecodablePngOfATexturesSizeIsRefusedAndNamed) {
  const std::string good = fixtures::write_png_bytes(plain(6, 5));
  // A PNG whose image data inflates far beyond what its rows need.
  const std::string bomb =
      good.substr(0, 33) +
      fixtures::png_chunk("IDAT", fixtures::zlib_compress(std::string(20u << 20, '\0'))) +
      fixtures::png_chunk("IEND", "");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a PNG"},
      {"text", "not a picture", "not a PNG"},
      {"gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a PNG"},
      {"gimp", std::string("gimp xcf file\0\0\x01\0\0\0\x01", 21), "not a PNG"},
      {"signature only", good.substr(0, 8), "not a PNG: no image header"},
      {"cut short", good.substr(0, good.size() / 2), "does not decode"},
      {"60000 square", fixtures::png_with_header_size(good, 60000, 60000),
       "60000 x 60000 pixels, over 4096"},
      {"4097 wide",
       fixtures::png_with_header_size(fixtures::write_png_bytes(plain(4097, 1)), 4097, 1),
       "over 4096 on a side"},
      {"no pixels", fixtures::png_with_header_size(good, 0, 5), "no pixels"},
      {"rows missing", fixtures::png_with_header_size(good, 6, 50), "does not decode"},
      {"inflates too far", bomb, "does not decode"},
  };
  for (const Case& c : cases) {
    const Bytes bytes = bytes_of(c.bytes);
    int w = -1, h = -1;
    Bytes pixels;
    std::string error;
    EXPECT_FALSE(engine::decode_png(bytes.data(), bytes.size(), w, h, &pixels, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(pixels.empty()) << c.name;
  }
}

// Found by png-fuzz: a chunk longer than the file fails with no reason set by the decoder; on
// a thread that had seen no failure before, the reason was null.
TEST(PngRefusal, AChunkPastTheEndIsRefusedWithAReasonOnAFreshThread) {
  // After the header, a chunk claims 4 GB and holds 11 bytes.
  const std::string png(
      "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x3c\x08\x06\0\0\0\xdc\xdc\x87\x5a"
      "\xf7\0\x13\x97IDATx\x12\x12\x12\xa0\x33\xff\xff\xff\xff",
      51);
  bool decoded = true;
  std::string error;
  std::thread([&] {
    int w = 0, h = 0;
    Bytes pixels;
    decoded = engine::decode_png(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), w,
                                 h, &pixels, &error);
  }).join();
  EXPECT_FALSE(decoded);
  EXPECT_NE(error.find("does not decode"), std::string::npos) << error;
}

// Found by png-fuzz: an empty image data chunk (legal, if rare) had the decoder copy zero bytes
// to a null buffer. The image decodes as without it.
TEST(PngChunks, AnEmptyImageDataChunkIsPassedOver) {
  const std::string png = fixtures::write_png_bytes(plain(5, 3));
  const std::string with_empty =
      png.substr(0, 33) + fixtures::png_chunk("IDAT", "") + png.substr(33);
  int w = 0, h = 0;
  Bytes expected, pixels;
  ASSERT_TRUE(engine::decode_png(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), w,
                                 h, &expected));
  std::string error;
  ASSERT_TRUE(engine::decode_png(reinterpret_cast<const std::uint8_t*>(with_empty.data()),
                                 with_empty.size(), w, h, &pixels, &error))
      << error;
  EXPECT_EQ(pixels, expected);
  const std::string only_empty =
      png.substr(0, 33) + fixtures::png_chunk("IDAT", "") + fixtures::png_chunk("IEND", "");
  EXPECT_FALSE(engine::decode_png(reinterpret_cast<const std::uint8_t*>(only_empty.data()),
                                  only_empty.size(), w, h, &pixels, &error));
}

// Found by png-fuzz: an index past the end of a short palette read the decoder's unwritten
// palette entries (stack bytes), so one file decoded to different pixels. Such pixels are
// opaque black; a transparency chunk longer than the palette is refused.
TEST(PngChunks, AnIndexPastTheEndOfThePaletteIsOpaqueBlack) {
  fixtures::PngPicture p;
  p.width = 4;
  p.height = 2;
  p.colour_type = 3;
  p.palette = {255, 0, 0, 0, 255, 0};  // two entries
  p.trns = {128};                      // the first half transparent
  p.sample = [](int x, int, int) { return unsigned(x == 0 ? 0 : x == 1 ? 1 : 200); };
  const std::string png = fixtures::write_png_bytes(p);
  int w = 0, h = 0;
  Bytes pixels;
  std::string error;
  ASSERT_TRUE(engine::decode_png(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), w,
                                 h, &pixels, &error))
      << error;
  ASSERT_EQ(pixels.size(), 4u * 2 * 4);
  for (int y = 0; y < 2; ++y) {
    const std::uint8_t* row = pixels.data() + y * 16;
    EXPECT_EQ(Bytes(row, row + 4), (Bytes{255, 0, 0, 128}));
    EXPECT_EQ(Bytes(row + 4, row + 8), (Bytes{0, 255, 0, 255}));
    EXPECT_EQ(Bytes(row + 8, row + 16), (Bytes{0, 0, 0, 255, 0, 0, 0, 255})) << "past the end";
  }
  p.trns = {1, 2, 3};
  const std::string long_trns = fixtures::write_png_bytes(p);
  EXPECT_FALSE(engine::decode_png(reinterpret_cast<const std::uint8_t*>(long_trns.data()),
                                  long_trns.size(), w, h, &pixels, &error));
  EXPECT_NE(error.find("tRNS"), std::string::npos) << error;
}

TEST(PngRefusal, TheLargestSidesDecodeAndTheHeaderGivesTheSizeAlone) {
  for (auto [w, h] : {std::pair{4096, 1}, std::pair{1, 4096}}) {
    const Bytes png = bytes_of(fixtures::write_png_bytes(plain(w, h)));
    int dw = 0, dh = 0, sw = 0, sh = 0;
    Bytes pixels;
    std::string error;
    ASSERT_TRUE(engine::decode_png(png.data(), png.size(), dw, dh, &pixels, &error)) << error;
    EXPECT_EQ(pixels.size(), std::size_t(w) * std::size_t(h) * 4);
    ASSERT_TRUE(engine::png_size(png.data(), png.size(), sw, sh));
    EXPECT_EQ((std::pair{sw, sh}), (std::pair{w, h}));
  }
}

TEST(PngFile, DecodeImageReadsTheFileAndSaysWhyItCannot) {
  const std::string dir = fixtures::make_folder("decode_image");
  const std::string png = fixtures::write_png_bytes(plain(3, 2));
  fixtures::write_text(dir + "/a.png", png);
  int w = 0, h = 0;
  Bytes pixels;
  std::string error;
  ASSERT_TRUE(engine::decode_image(dir + "/a.png", w, h, &pixels, &error)) << error;
  EXPECT_EQ(pixels.size(), 3u * 2u * 4u);
  EXPECT_FALSE(engine::decode_image(dir + "/absent.png", w, h, &pixels, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(engine::decode_image(dir, w, h, &pixels, &error)) << "a folder";
  EXPECT_EQ(error, "not a regular file");
}

}  // namespace
