#include "engine/backends/stb/stb_truetype_face.h"

#include <algorithm>
#include <cmath>

#include "engine/pack_file.h"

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

// stb_truetype trusts the file: it reads wherever the file's tables point. Checks the table
// directory of the font at `start` (every table inside the file) and the tables it reads
// first (sizes and glyph counts that index the others), so a cut or garbled file is refused.
bool tables_fit(const std::vector<unsigned char>& d, std::size_t start) {
  const std::size_t size = d.size();
  if (start + 12 > size) return false;
  const std::size_t count = be(d, start + 4, 2);
  if (count == 0 || start + 12 + count * 16 > size) return false;
  struct Table {
    std::size_t offset = 0, length = 0;
    bool found = false;
  };
  Table head, hhea, maxp, cmap, hmtx, loca, glyf, cff;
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
               : tag == "CFF " ? &cff
                               : nullptr;
    if (t) *t = {static_cast<std::size_t>(offset), static_cast<std::size_t>(length), true};
  }
  if (!head.found || head.length < 54 || !hhea.found || hhea.length < 36 || !maxp.found ||
      maxp.length < 6 || !cmap.found || cmap.length < 4 || !hmtx.found)
    return false;
  const std::size_t encodings = be(d, cmap.offset + 2, 2);
  if (cmap.length < 4 + encodings * 8) return false;
  for (std::size_t i = 0; i < encodings; ++i)
    if (be(d, cmap.offset + 4 + i * 8 + 4, 4) + 4 > cmap.length) return false;
  const std::size_t glyphs = be(d, maxp.offset + 4, 2);
  const std::size_t metrics = be(d, hhea.offset + 34, 2);
  if (metrics == 0 || metrics > glyphs || hmtx.length < metrics * 4 + (glyphs - metrics) * 2)
    return false;
  if (cff.found) return true;
  const std::size_t entry = be(d, head.offset + 50, 2) ? 4 : 2;
  return glyf.found && loca.found && loca.length >= (glyphs + 1) * entry;
}

}  // namespace

struct StbTruetypeFace::Info {
  stbtt_fontinfo font;
};

StbTruetypeFace::~StbTruetypeFace() = default;

std::unique_ptr<StbTruetypeFace> StbTruetypeFace::open(const std::string& path, int size) {
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  if (!read_capped_file(path, kMaxFontFileBytes, *bytes)) return nullptr;
  return open(std::move(bytes), size);
}

bool StbTruetypeFace::has_glyph(char32_t c) {
  return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c)) != 0;
}

std::unique_ptr<StbTruetypeFace> StbTruetypeFace::open(FontBytes bytes, int size) {
  if (size < 1 || !bytes || bytes->size() < 16 || bytes->size() > kMaxFontFileBytes) return nullptr;
  std::unique_ptr<StbTruetypeFace> face(new StbTruetypeFace());
  face->data_ = std::move(bytes);
  // stb_truetype takes the data as writable, but only reads it.
  auto* data = const_cast<unsigned char*>(face->data_->data());
  face->info_ = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !tables_fit(*face->data_, static_cast<std::size_t>(offset)) ||
      !stbtt_InitFont(&face->info_->font, data, offset))
    return nullptr;
  face->scale_ = stbtt_ScaleForMappingEmToPixels(&face->info_->font, static_cast<float>(size));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info_->font, &ascent, &descent, &gap);
  face->ascent_ = static_cast<int>(std::ceil(ascent * face->scale_));
  face->height_ = static_cast<int>(std::ceil((ascent - descent) * face->scale_));
  if (face->height_ < 1) return nullptr;
  return face;
}

std::vector<StbTruetypeFace::Glyph> StbTruetypeFace::layout(std::string_view text,
                                                            int& width) const {
  std::vector<Glyph> glyphs;
  int pen = 0;
  width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const int index =
        stbtt_FindGlyphIndex(&info_->font, static_cast<int>(next_code_point(text, i)));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
    glyphs.push_back({index, pen});
    // Hinted advances are whole pixels.
    pen += static_cast<int>(std::lround(advance * scale_));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->font, index, scale_, scale_, &x0, &y0, &x1, &y1);
    width = std::max({width, pen, glyphs.back().pen_x + x1});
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
    if (w <= 0 || h <= 0) continue;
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
