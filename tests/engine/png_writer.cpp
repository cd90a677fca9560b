/*
 * Builds PNG files in memory from a sample callback. write_png_bytes packs the samples into rows,
 * filters the rows into one raw stream, compresses that stream with zlib and wraps the result in
 * chunks after the signature. An interlaced picture takes the same packing and filtering once per
 * Adam7 pass, with all passes in one compressed stream. png_chunk frames every chunk, also for
 * png_with_header_size, which rebuilds only the header of a finished file.
 */
#include "png_writer.h"

#include <zlib.h>

#include <cstdlib>

namespace fixtures {
namespace {

void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
}

// Packs one row of samples (big-endian for 16 bits, most significant bits first below 8).
std::string pack_row(const PngPicture& s, int y, int x0, int dx, int count) {
  const int channels = png_channels(s.colour_type);
  std::string row;
  unsigned acc = 0;
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    const int x = x0 + i * dx;
    for (int c = 0; c < channels; ++c) {
      const unsigned v = s.sample(x, y, c);
      if (s.bit_depth == 16) {
        row.push_back(char(v >> 8));
        row.push_back(char(v & 0xff));
      } else if (s.bit_depth == 8) {
        row.push_back(char(v));
      } else {
        // A sample must fit in bit_depth bits, or it would change its neighbours in acc. At depth
        // 2 the samples 1, 2, 3, 0 give 01 10 11 00, the byte 0x6c.
        acc = (acc << s.bit_depth) | v;
        bits += s.bit_depth;
        // Depths 1, 2 and 4 divide 8, so bits lands exactly on 8 and no sample straddles two
        // bytes.
        if (bits == 8) {
          row.push_back(char(acc));
          acc = 0;
          bits = 0;
        }
      }
    }
  }
  // Rows start on a byte boundary: five 1-bit samples 10110 are shifted by 3 and stored as
  // 10110000.
  if (bits > 0) row.push_back(char(acc << (8 - bits)));
  return row;
}

// Picks the neighbour nearest to a + b - c, with ties going to a, then b; a decoder breaks them
// the same way. For 50, 60, 40 the estimate is 70, the distances are 20, 10, 30, and b wins.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Appends the rows of one (sub)image, filtered with a type that changes row by row.
void filter_rows(const std::vector<std::string>& rows, int bpp, std::string& out) {
  // Local to the call, so each Adam7 pass starts against a zero row, as PNG requires.
  std::string prior;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    if (prior.empty()) prior.assign(row.size(), '\0');
    const int type = int(r % 5);
    out.push_back(char(type));
    for (std::size_t i = 0; i < row.size(); ++i) {
      const int x = std::uint8_t(row[i]);
      const int a = i >= std::size_t(bpp) ? std::uint8_t(row[i - bpp]) : 0;
      const int b = std::uint8_t(prior[i]);
      const int c = i >= std::size_t(bpp) ? std::uint8_t(prior[i - bpp]) : 0;
      int predicted = 0;
      if (type == 1) predicted = a;
      if (type == 2) predicted = b;
      if (type == 3) predicted = (a + b) / 2;
      if (type == 4) predicted = paeth(a, b, c);
      // Differences wrap modulo 256: x = 5 with 250 predicted stores 11, and a decoder gets 250 +
      // 11 = 261, which is 5 again.
      out.push_back(char((x - predicted) & 0xff));
    }
    prior = row;
  }
}

std::uint32_t crc_of(const std::string& type_and_data) {
  return std::uint32_t(
      crc32(0, reinterpret_cast<const Bytef*>(type_and_data.data()), uInt(type_and_data.size())));
}

}  // namespace

int png_channels(int colour_type) {
  switch (colour_type) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

std::string png_chunk(const char* type, const std::string& data) {
  std::string out;
  put32(out, std::uint32_t(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  put32(out, crc_of(body));
  return out;
}

std::string png_with_header_size(const std::string& png, std::uint32_t w, std::uint32_t h) {
  // The header's data follows 8 signature bytes, 4 of length and 4 of type. With its 13 bytes and
  // 4 of CRC the next chunk starts at 33.
  std::string ihdr = png.substr(16, 13);
  for (int i = 0; i < 4; ++i) {
    ihdr[std::size_t(i)] = char(w >> (24 - 8 * i));
    ihdr[std::size_t(4 + i)] = char(h >> (24 - 8 * i));
  }
  return png.substr(0, 8) + png_chunk("IHDR", ihdr) + png.substr(33);
}

std::string zlib_compress(const std::string& in) {
  uLongf size = compressBound(uLong(in.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
            uLong(in.size()), 9);
  // compress2 has replaced the upper bound in size with the length it wrote.
  out.resize(size);
  return out;
}

std::string write_png_bytes(const PngPicture& s) {
  const int bits_per_pixel = png_channels(s.colour_type) * s.bit_depth;
  const int bpp = bits_per_pixel >= 8 ? bits_per_pixel / 8 : 1;
  std::string raw;
  if (!s.interlaced) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.height; ++y) rows.push_back(pack_row(s, y, 0, 1, s.width));
    filter_rows(rows, bpp, raw);
  } else {
    // Adam7: start column, start row, column step, row step of each pass.
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& p : passes) {
      // Rounds up: in the second pass, from column 4 in steps of 8, width 5 gives 1 and width 4
      // gives 0. An empty pass adds no bytes, not even filter types.
      const int count = s.width > p[0] ? (s.width - p[0] + p[2] - 1) / p[2] : 0;
      std::vector<std::string> rows;
      for (int y = p[1]; y < s.height && count > 0; y += p[3])
        rows.push_back(pack_row(s, y, p[0], p[2], count));
      filter_rows(rows, bpp, raw);
    }
  }
  std::string ihdr;
  put32(ihdr, std::uint32_t(s.width));
  put32(ihdr, std::uint32_t(s.height));
  ihdr += char(s.bit_depth);
  ihdr += char(s.colour_type);
  ihdr += '\0';
  ihdr += '\0';
  ihdr += char(s.interlaced ? 1 : 0);
  std::string out = "\x89PNG\r\n\x1a\n";
  out += png_chunk("IHDR", ihdr);
  // PNG wants the palette before tRNS, and both before IDAT.
  if (!s.palette.empty()) out += png_chunk("PLTE", std::string(s.palette.begin(), s.palette.end()));
  if (!s.trns.empty()) out += png_chunk("tRNS", std::string(s.trns.begin(), s.trns.end()));
  out += png_chunk("IDAT", zlib_compress(raw));
  out += png_chunk("IEND", "");
  return out;
}

}  // namespace fixtures
