// A small PNG writer for test files: every colour type, bit depth, filter and interlacing,
// from samples given as the PNG stores them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fixtures {

// A picture to write as PNG: its format and its samples.
struct PngPicture {
  int width = 1, height = 1;
  int colour_type = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  int bit_depth = 8;
  bool interlaced = false;
  // Sample c (0-based channel) of pixel (x, y), at the bit depth.
  std::function<unsigned(int x, int y, int c)> sample;
  std::vector<std::uint8_t> palette;  // r, g, b per entry (colour type 3)
  std::vector<std::uint8_t> trns;     // the tRNS chunk's bytes as written; empty: none
};

// Channels a colour type stores per pixel.
int png_channels(int colour_type);

// The PNG file; each row's filter type cycles through all five.
std::string write_png_bytes(const PngPicture& picture);

// A PNG chunk of the given type and data, with its CRC.
std::string png_chunk(const char* type, const std::string& data);

// The PNG with the size in its header replaced (its data left as it is).
std::string png_with_header_size(const std::string& png, std::uint32_t w, std::uint32_t h);

// zlib-compresses bytes.
std::string zlib_compress(const std::string& in);

}  // namespace fixtures
