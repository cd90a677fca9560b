#include "engine/backends/stb/stb_truetype_face.h"

#include <algorithm>
#include <cmath>

#include "engine/pack/pack_file.h"

// The rasteriser is compiled into this file with private linkage.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wcast-qual"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// The widest line and the tallest glyph laid out, in pixels: GL ES 2's largest texture side.
constexpr int kMaxLinePixels = 4096;

// The next code point of UTF-8 text; U+FFFD for a malformed sequence.
std::uint32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
  if (extra < 0 || lead > 0xf4) return 0xfffd;
  std::uint32_t cp = lead & (0x3f >> extra);
  for (; extra > 0; --extra) {
    if (i >= text.size() || (byte(i) & 0xc0) != 0x80) return 0xfffd;
    cp = (cp << 6) | (byte(i++) & 0x3f);
  }
  return cp;
}

std::uint32_t be(const std::vector<unsigned char>& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | d[at + static_cast<std::size_t>(i)];
  return v;
}

// Where the tables the face reads lie in the file.
struct TableSpans {
  std::size_t cmap_end = 0;
  std::size_t glyf = 0, glyf_length = 0;
  std::size_t units_per_em = 0;
};

// stb_truetype trusts the file: it reads wherever the file's tables point. Checks the table
// directory of the font at `start` (every table inside the file) and the tables it reads
// first (sizes and glyph counts that index the others), so a cut or garbled file is refused.
bool tables_fit(const std::vector<unsigned char>& d, std::size_t start, TableSpans& spans) {
  const std::size_t size = d.size();
  if (start + 12 > size) return false;
  const std::size_t count = be(d, start + 4, 2);
  if (count == 0 || start + 12 + count * 16 > size) return false;
  struct Table {
    std::size_t offset = 0, length = 0;
    bool found = false;
  };
  Table head, hhea, maxp, cmap, hmtx, loca, glyf;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = start + 12 + i * 16;
    const std::uint64_t offset = be(d, record + 8, 4), length = be(d, record + 12, 4);
    if (offset + length > size) return false;
    const std::string tag(reinterpret_cast<const char*>(&d[record]), 4);
    Table* t = tag == "head"   ? &head
               : tag == "hhea" ? &hhea
               : tag == "maxp" ? &maxp
               : tag == "cmap" ? &cmap
               : tag == "hmtx" ? &hmtx
               : tag == "loca" ? &loca
               : tag == "glyf" ? &glyf
                               : nullptr;
    // stb_truetype takes the first table of a tag.
    if (t && !t->found)
      *t = {static_cast<std::size_t>(offset), static_cast<std::size_t>(length), true};
  }
  // Outlines in a glyf table only: stb_truetype's CFF reader is not checked here.
  if (!head.found || head.length < 54 || !hhea.found || hhea.length < 36 || !maxp.found ||
      maxp.length < 6 || !cmap.found || cmap.length < 4 || !hmtx.found || !glyf.found ||
      !loca.found)
    return false;
  const std::size_t encodings = be(d, cmap.offset + 2, 2);
  if (cmap.length < 4 + encodings * 8) return false;
  for (std::size_t i = 0; i < encodings; ++i)
    if (be(d, cmap.offset + 4 + i * 8 + 4, 4) + 4 > cmap.length) return false;
  const std::size_t glyphs = be(d, maxp.offset + 4, 2);
  const std::size_t metrics = be(d, hhea.offset + 34, 2);
  if (metrics == 0 || metrics > glyphs || hmtx.length < metrics * 4 + (glyphs - metrics) * 2)
    return false;
  const std::size_t entry = be(d, head.offset + 50, 2) ? 4 : 2;
  if (loca.length < (glyphs + 1) * entry) return false;
  spans.cmap_end = cmap.offset + cmap.length;
  spans.glyf = glyf.offset;
  spans.glyf_length = glyf.length;
  spans.units_per_em = be(d, head.offset + 18, 2);
  return true;
}

// Checks the character map stb_truetype chose (its subtable at `at`, the cmap ending at
// `end`): every offset its lookup can follow lies inside the subtable. Only the formats it
// reads are taken.
bool char_map_fits(const std::vector<unsigned char>& d, std::size_t at, std::size_t end) {
  if (at + 4 > end) return false;
  const std::size_t format = be(d, at, 2);
  if (format == 0) return at + 6 + 256 <= end;
  if (format == 6) return at + 10 <= end && at + 10 + be(d, at + 8, 2) * 2 <= end;
  if (format == 12 || format == 13)
    return at + 16 <= end && at + 16 + std::uint64_t(be(d, at + 12, 4)) * 12 <= end;
  if (format != 4 || at + 14 > end) return false;
  // The binary search reads where its header fields point: they must be the exact ones.
  const std::size_t segments = be(d, at + 6, 2) / 2;
  if (segments == 0 || at + 16 + segments * 8 > end) return false;
  std::size_t power = 1, log2 = 0;
  while (power * 2 <= segments) power *= 2, ++log2;
  if (be(d, at + 8, 2) != power * 2 || be(d, at + 10, 2) != log2 ||
      be(d, at + 12, 2) != segments * 2 - power * 2)
    return false;
  const std::size_t ends = at + 14, starts = ends + segments * 2 + 2;
  const std::size_t range_offsets = starts + segments * 4;
  for (std::size_t i = 0; i < segments; ++i) {
    const std::size_t first = be(d, starts + i * 2, 2), last = be(d, ends + i * 2, 2);
    const std::size_t offset = be(d, range_offsets + i * 2, 2);
    if (offset == 0 || first > last) continue;
    if (range_offsets + i * 2 + offset + (last - first) * 2 + 2 > end) return false;
  }
  return true;
}

// The deepest nesting of composite glyphs taken (stb_truetype recurses once per level).
constexpr int kMaxGlyphDepth = 8;

}  // namespace

struct StbTruetypeFace::Info {
  stbtt_fontinfo font;
};

// How many levels of components glyph g nests (0 for an outline of its own), or -1 when its
// outline does not lie within its loca range and parse as stb_truetype parses it, or a
// component's does not, or the nesting is deeper than kMaxGlyphDepth or a cycle, or a
// component's placement takes a coordinate past what stb_truetype's 16-bit vertices hold.
// Each glyph is checked once.
int StbTruetypeFace::glyph_height(int g) {
  if (g < 0 || g >= static_cast<int>(glyph_state_.size())) return -1;
  std::int8_t& state = glyph_state_[std::size_t(g)];
  if (state == kChecking) return -1;  // a cycle
  if (state != kUnchecked) return state;
  state = kChecking;
  int height = 0;
  float reach = 0;  // the largest coordinate's magnitude
  const std::vector<unsigned char>& d = *data_;
  const std::size_t loca = std::size_t(info_->font.loca);
  const bool long_offsets = info_->font.indexToLocFormat != 0;
  auto loca_entry = [&](int i) {
    return long_offsets ? be(d, loca + std::size_t(i) * 4, 4)
                        : be(d, loca + std::size_t(i) * 2, 2) * 2;
  };
  const std::size_t from = loca_entry(g), to = loca_entry(g + 1);
  bool fits = from <= to && to <= glyf_length_;
  if (fits && from < to) {
    const std::size_t at = glyf_ + from, end = glyf_ + to;
    fits = end - at >= 10;
    const long contours = fits ? static_cast<std::int16_t>(be(d, at, 2)) : 0;
    std::size_t p = at + 10;
    if (fits && contours >= 0) {
      // Contour ends (rising), instructions, flags with repeats, then x and y coordinates.
      fits = p + std::size_t(contours) * 2 + 2 <= end;
      std::size_t points = 0, last_contour_start = 0;
      for (long c = 0; fits && c < contours; ++c) {
        const std::size_t last = be(d, p + std::size_t(c) * 2, 2) + 1;
        fits = last > points;
        last_contour_start = points;
        points = last;
      }
      std::vector<unsigned char> flags;
      if (fits) {
        p += std::size_t(contours) * 2;
        p += 2 + be(d, p, 2);
        flags.reserve(points);
        while (fits && flags.size() < points) {
          fits = p < end;
          if (!fits) break;
          const unsigned char f = d[p++];
          std::size_t repeat = 1;
          if (f & 8) {
            fits = p < end;
            if (fits) repeat += d[p++];
          }
          for (std::size_t i = 0; i < repeat && flags.size() < points; ++i) flags.push_back(f);
        }
      }
      // x, then y: each a byte (its sign in the flag), nothing (the same as before) or a
      // 16-bit delta; positions wrap to 16 bits as stb_truetype keeps them.
      for (int axis = 0; fits && axis < 2; ++axis) {
        const unsigned short_bit = axis == 0 ? 2 : 4, same_bit = axis == 0 ? 16 : 32;
        std::int32_t v = 0;
        for (unsigned char f : flags) {
          if (f & short_bit) {
            fits = p < end;
            if (!fits) break;
            v += (f & same_bit) ? d[p] : -std::int32_t(d[p]);
            ++p;
          } else if (!(f & same_bit)) {
            fits = p + 2 <= end;
            if (!fits) break;
            v += static_cast<std::int16_t>(be(d, p, 2));
            p += 2;
          }
          v = static_cast<std::int16_t>(v);
          reach = std::max(reach, std::fabs(float(v)));
        }
      }
      // stb_truetype reads the point after a contour's off-curve first point: a last
      // contour of one such point would have it read past its points.
      fits = fits && !(points - last_contour_start == 1 && !(flags.back() & 1));
    } else if (fits) {
      for (bool more = true; fits && more;) {
        fits = p + 4 <= end;
        if (!fits) break;
        const unsigned flags = be(d, p, 2);
        const int component = static_cast<int>(be(d, p + 2, 2));
        // Components placed by matching points are not read by stb_truetype.
        std::size_t bytes = 4 + ((flags & 1) ? 4 : 2);
        bytes += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        fits = (flags & 2) && p + bytes <= end;
        if (!fits) break;
        // Its offset and 2x2 matrix (2.14 fixed point), read as stb_truetype reads them.
        std::size_t q = p + 4;
        auto next = [&](bool wide) {
          const float v = wide ? float(static_cast<std::int16_t>(be(d, q, 2)))
                               : float(static_cast<std::int8_t>(d[q]));
          q += wide ? 2 : 1;
          return v;
        };
        const float e = next(flags & 1), f = next(flags & 1);
        float a = 1, b = 0, c = 0, dd = 1;
        if (flags & 8) {
          a = dd = next(true) / 16384.0f;
        } else if (flags & 0x40) {
          a = next(true) / 16384.0f;
          dd = next(true) / 16384.0f;
        } else if (flags & 0x80) {
          a = next(true) / 16384.0f, b = next(true) / 16384.0f;
          c = next(true) / 16384.0f, dd = next(true) / 16384.0f;
        }
        const int below = glyph_height(component);
        fits = below >= 0 && below + 1 <= kMaxGlyphDepth;
        if (!fits) break;
        const float inner = glyph_reach_[std::size_t(component)];
        const float m = std::sqrt(a * a + b * b), n = std::sqrt(c * c + dd * dd);
        const float x = m * ((std::fabs(a) + std::fabs(c)) * inner + std::fabs(e));
        const float y = n * ((std::fabs(b) + std::fabs(dd)) * inner + std::fabs(f));
        fits = x <= 32767 && y <= 32767;
        reach = std::max({reach, x, y});
        height = std::max(height, below + 1);
        more = (flags & 0x20) != 0;
        p += bytes;
      }
    }
  }
  glyph_reach_[std::size_t(g)] = reach;
  state = fits ? static_cast<std::int8_t>(height) : kRefused;
  return state;
}

namespace {}  // namespace

StbTruetypeFace::~StbTruetypeFace() = default;

std::unique_ptr<StbTruetypeFace> StbTruetypeFace::open(const std::string& path, int size) {
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  if (!read_capped_file(path, kMaxFontFileBytes, *bytes)) return nullptr;
  return open(std::move(bytes), size);
}

int StbTruetypeFace::glyph_of(std::uint32_t c) {
  const int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c));
  if (index > 0 && glyph_height(index) >= 0) return index;
  return glyph_height(0) >= 0 ? 0 : -1;
}

bool StbTruetypeFace::has_glyph(char32_t c) {
  return glyph_of(std::uint32_t(c)) > 0;
}

std::unique_ptr<StbTruetypeFace> StbTruetypeFace::open(FontBytes bytes, int size) {
  if (size < 1 || !bytes || bytes->size() < 16 || bytes->size() > kMaxFontFileBytes) return nullptr;
  std::unique_ptr<StbTruetypeFace> face(new StbTruetypeFace());
  face->data_ = std::move(bytes);
  // stb_truetype takes the data as writable, but only reads it.
  auto* data = const_cast<unsigned char*>(face->data_->data());
  face->info_ = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  TableSpans spans;
  if (offset < 0 || !tables_fit(*face->data_, static_cast<std::size_t>(offset), spans) ||
      !stbtt_InitFont(&face->info_->font, data, offset) ||
      !char_map_fits(*face->data_, std::size_t(face->info_->font.index_map), spans.cmap_end))
    return nullptr;
  // A scale divides by the em's units: within what fonts use, so every size stays finite.
  if (spans.units_per_em < 16 || spans.units_per_em > 16384) return nullptr;
  face->glyf_ = spans.glyf;
  face->glyf_length_ = spans.glyf_length;
  face->glyph_state_.assign(std::size_t(face->info_->font.numGlyphs), kUnchecked);
  face->glyph_reach_.assign(std::size_t(face->info_->font.numGlyphs), 0);
  face->scale_ = stbtt_ScaleForMappingEmToPixels(&face->info_->font, static_cast<float>(size));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info_->font, &ascent, &descent, &gap);
  face->ascent_ = static_cast<int>(std::ceil(ascent * face->scale_));
  face->height_ = static_cast<int>(std::ceil((ascent - descent) * face->scale_));
  if (face->height_ < 1 || face->height_ > kMaxLinePixels || face->ascent_ < 0 ||
      face->ascent_ > kMaxLinePixels)
    return nullptr;
  return face;
}

std::vector<StbTruetypeFace::Glyph> StbTruetypeFace::layout(std::string_view text, int& width) {
  std::vector<Glyph> glyphs;
  int pen = 0;
  width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const int index = glyph_of(next_code_point(text, i));
    if (index < 0) continue;  // no glyph of this character, nor a missing-glyph glyph, is usable
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
    glyphs.push_back({index, pen});
    // Hinted advances are whole pixels.
    pen += static_cast<int>(std::lround(advance * scale_));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->font, index, scale_, scale_, &x0, &y0, &x1, &y1);
    width = std::max({width, pen, glyphs.back().pen_x + x1});
  }
  // A line no texture could hold is not laid out at all.
  if (width > kMaxLinePixels) {
    width = 0;
    glyphs.clear();
  }
  return glyphs;
}

Size StbTruetypeFace::measure(std::string_view text) {
  int width = 0;
  layout(text, width);
  return {static_cast<float>(width), static_cast<float>(height_)};
}

TextImage StbTruetypeFace::render(std::string_view text) {
  TextImage image;
  int width = 0;
  const std::vector<Glyph> glyphs = layout(text, width);
  if (glyphs.empty() || width < 1) return image;
  image.width = width;
  image.height = height_;
  std::vector<unsigned char> alpha(static_cast<std::size_t>(width) * height_, 0);
  std::vector<unsigned char> glyph_pixels;
  for (const Glyph& g : glyphs) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->font, g.index, scale_, scale_, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || w > kMaxLinePixels || h > kMaxLinePixels) continue;
    glyph_pixels.assign(static_cast<std::size_t>(w) * h, 0);
    stbtt_MakeGlyphBitmap(&info_->font, glyph_pixels.data(), w, h, w, scale_, scale_, g.index);
    // Overlapping glyphs keep the stronger coverage; what falls outside the line is cut.
    for (int y = 0; y < h; ++y) {
      const int ty = ascent_ + y0 + y;
      if (ty < 0 || ty >= height_) continue;
      for (int x = 0; x < w; ++x) {
        const int tx = g.pen_x + x0 + x;
        if (tx < 0 || tx >= width) continue;
        unsigned char& a = alpha[static_cast<std::size_t>(ty) * width + tx];
        a = std::max(a, glyph_pixels[static_cast<std::size_t>(y) * w + x]);
      }
    }
  }
  image.pixels.resize(alpha.size() * 4);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    image.pixels[i * 4 + 0] = 255;
    image.pixels[i * 4 + 1] = 255;
    image.pixels[i * 4 + 2] = 255;
    image.pixels[i * 4 + 3] = alpha[i];
  }
  return image;
}

}  // namespace engine
