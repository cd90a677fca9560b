// Drawing steps and PNG encoding of the placeholder pictures.
#include "assets/image.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace casebook::assets {

// Holds pictures as rows of 8-bit RGBA with colour not multiplied by alpha, and draws, scales and
// encodes them. The shapes end in Image::blend, which drops pixels outside the picture, so they
// may run over its edges; round shapes and lines take a pixel when its centre, at x + 0.5 and y +
// 0.5, lies inside. encode_png picks a pixel layout, filters the rows, deflates them and wraps the
// result in chunks. Rng gives a repeatable number sequence for a seed string.
Image::Image(int w, int h, Colour fill) : width(w), height(h), rgba(std::size_t(w) * h * 4) {
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = fill.r;
    rgba[i + 1] = fill.g;
    rgba[i + 2] = fill.b;
    rgba[i + 3] = fill.a;
  }
}

// No bounds test here, unlike set() and blend(): x and y must lie within the picture.
Colour Image::at(int x, int y) const {
  const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Replaces the pixel, alpha included, and ignores positions outside the picture.
void Image::set(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Image::blend(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= width || y >= height || c.a == 0) return;
  // The formula below would give the same result for an opaque colour; this only saves the work.
  if (c.a == 255) {
    set(x, y, c);
    return;
  }
  std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  const int sa = c.a;
  const int da = p[3];
  // Source over destination: black at alpha 128 over opaque white gives alpha 128 + 255 * 127 /
  // 255 = 255 and channels of 32385 / 255 = 127.
  const int out_a = sa + da * (255 - sa) / 255;
  if (out_a == 0) return;
  // Each colour is weighted by its share of alpha and divided by the total, which returns it to
  // the unmultiplied form.
  auto mix = [&](int s, int d) { return (s * sa + d * da * (255 - sa) / 255) / out_a; };
  p[0] = std::uint8_t(mix(c.r, p[0]));
  p[1] = std::uint8_t(mix(c.g, p[1]));
  p[2] = std::uint8_t(mix(c.b, p[2]));
  p[3] = std::uint8_t(out_a);
}

// x1 and y1 are excluded, so rectangles sharing an edge value meet without blending any pixel
// twice.
void fill_rect(Image& img, int x0, int y0, int x1, int y1, Colour c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, img.width);
  y1 = std::min(y1, img.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) img.blend(x, y, c);
  }
}

// The side strips leave out the rows of the top and bottom strips; otherwise a translucent colour
// would be blended twice in the corners.
void draw_border(Image& img, int thickness, Colour c) {
  fill_rect(img, 0, 0, img.width, thickness, c);
  fill_rect(img, 0, img.height - thickness, img.width, img.height, c);
  fill_rect(img, 0, thickness, thickness, img.height - thickness, c);
  fill_rect(img, img.width - thickness, thickness, img.width, img.height - thickness, c);
}

// The radii must not be zero, as both are divisors. With centre (5, 5) and radii of 2, row 4 fills
// columns 3 to 6: column 3 gives 0.5625 + 0.0625, which is within 1.
void fill_ellipse(Image& img, float cx, float cy, float rx, float ry, Colour c) {
  const int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
  const int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) img.blend(x, y, c);
    }
  }
}

void draw_ring(Image& img, float cx, float cy, float r_in, float r_out, Colour c) {
  const int y0 = int(std::floor(cy - r_out)), y1 = int(std::ceil(cy + r_out));
  const int x0 = int(std::floor(cx - r_out)), x1 = int(std::ceil(cx + r_out));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d >= r_in && d <= r_out) img.blend(x, y, c);
    }
  }
}

// Fills each pixel whose centre is within half the width of the segment, which gives the line
// round ends.
void draw_line(Image& img, float x0, float y0, float x1, float y1, float width, Colour c) {
  const float half = width / 2;
  const int bx0 = std::max(0, int(std::floor(std::min(x0, x1) - half)));
  const int bx1 = std::min(img.width - 1, int(std::ceil(std::max(x0, x1) + half)));
  const int by0 = std::max(0, int(std::floor(std::min(y0, y1) - half)));
  const int by1 = std::min(img.height - 1, int(std::ceil(std::max(y0, y1) + half)));
  const float vx = x1 - x0, vy = y1 - y0;
  // The lower limit avoids dividing by zero when both ends coincide; the line then becomes a round
  // dot.
  const float len2 = std::max(vx * vx + vy * vy, 1e-6f);
  // A pixel of the stroke is at most half * length / |vy| along its row from the line's crossing;
  // the rest is margin. For v = (30, 40) and width 4 this is 2 * 50 / 40 + 2 + 1 = 5.5. Nearly
  // level lines get 0, which keeps the full column range.
  const float reach = std::fabs(vy) > 1e-3f ? half * std::sqrt(len2) / std::fabs(vy) + half + 1 : 0;
  for (int y = by0; y <= by1; ++y) {
    int from = bx0, to = bx1;
    if (reach > 0) {  // only the columns near where the line crosses this row
      const float centre = x0 + (y + 0.5f - y0) * vx / vy - 0.5f;
      from = std::max(bx0, int(std::floor(centre - reach)));
      to = std::min(bx1, int(std::ceil(centre + reach)));
    }
    for (int x = from; x <= to; ++x) {
      const float px = x + 0.5f - x0, py = y + 0.5f - y0;
      // Holding t within 0 and 1 makes the nearest point an end of the segment for pixels beyond
      // it.
      const float t = std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f);
      const float dx = px - t * vx, dy = py - t * vy;
      if (dx * dx + dy * dy <= half * half) img.blend(x, y, c);
    }
  }
}

void draw_image(Image& dst, const Image& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy) {
    for (int sx = 0; sx < src.width; ++sx) dst.blend(x + sx, y + sy, src.at(sx, sy));
  }
}

// A positive amount moves towards white and a negative one towards black: channel 100 becomes 178
// at 0.5 and 50 at -0.5.
Colour shade(Colour c, float amount) {
  auto channel = [amount](std::uint8_t v) {
    const float f = amount >= 0 ? v + (255 - v) * amount : v * (1 + amount);
    return std::uint8_t(std::clamp(std::lround(f), 0L, 255L));
  };
  return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

namespace {

// Appends a PNG chunk: length, type, data and the CRC of type and data.
void put_chunk(std::vector<std::uint8_t>& out, const char* type,
               const std::vector<std::uint8_t>& data) {
  // PNG stores its numbers with the high byte first.
  auto be32 = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
  };
  be32(std::uint32_t(data.size()));
  // The length field counts the data alone, while the CRC covers type and data, so it starts here.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  be32(std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Deflates `raw` with zlib at its best level; empty when zlib fails.
std::vector<std::uint8_t> deflate_best(const std::vector<std::uint8_t>& raw, int strategy) {
  // Window bits of 15 also select the zlib header and checksum, which PNG requires around its
  // data.
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, strategy) != Z_OK) return {};
  // deflateBound gives room for the worst case, so a single call with Z_FINISH can complete.
  std::vector<std::uint8_t> out(deflateBound(&z, uLong(raw.size())));
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = uInt(raw.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return result == Z_STREAM_END ? out : std::vector<std::uint8_t>{};
}

// Picks the neighbour nearest to a + b - c: for 10, 20 and 12 the estimate is 18, so 20 wins. Ties
// go to a, then b; decoders repeat this choice, so the order must stay.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Scanlines each led by its filter byte: `fixed` (0..4) for every row, or -1 to choose per row
// the filter whose bytes, read as signed, sum smallest.
std::vector<std::uint8_t> filtered(const std::vector<std::uint8_t>& rows, int height, int bpp,
                                   int fixed) {
  // The caller passes a height of at least 1, so this never divides by zero.
  const std::size_t stride = rows.size() / std::size_t(height);
  std::vector<std::uint8_t> out;
  out.reserve(rows.size() + std::size_t(height));
  std::vector<std::uint8_t> line[5];
  for (auto& l : line) l.resize(stride);
  const std::vector<std::uint8_t> zero(stride, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* cur = rows.data() + std::size_t(y) * stride;
    // PNG treats the row above the first, and the pixel left of the first, as zeros.
    const std::uint8_t* up = y > 0 ? cur - stride : zero.data();
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= std::size_t(bpp) ? cur[i - bpp] : 0;
      const int c = i >= std::size_t(bpp) ? up[i - bpp] : 0;
      const int b = up[i];
      // The index into `line` is the filter number PNG expects: none, left, up, average, Paeth.
      // Differences wrap modulo 256, so 3 - 5 is stored as 254 and the decoder's addition undoes
      // it.
      line[0][i] = cur[i];
      line[1][i] = std::uint8_t(cur[i] - a);
      line[2][i] = std::uint8_t(cur[i] - b);
      line[3][i] = std::uint8_t(cur[i] - (a + b) / 2);
      line[4][i] = std::uint8_t(cur[i] - paeth(a, b, c));
    }
    int best = fixed;
    if (best < 0) {
      long least = -1;
      for (int f = 0; f < 5; ++f) {
        long sum = 0;
        // A byte counts by its distance from zero as a signed value: 254 stands for -2 and adds 2.
        for (std::uint8_t v : line[f]) sum += v < 128 ? v : 256 - v;
        if (least < 0 || sum < least) {
          least = sum;
          best = f;
        }
      }
    }
    out.push_back(std::uint8_t(best));
    out.insert(out.end(), line[best].begin(), line[best].end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Image& img) {
  // The smallest colour type that holds every pixel exactly: a palette of at most 256
  // colours, else grey or colour, each with alpha only when some pixel is not opaque.
  const std::size_t count = std::size_t(img.width) * std::size_t(img.height);
  bool opaque = true, grey = true;
  std::vector<std::uint32_t> palette;
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  bool fits_palette = true;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &img.rgba[i * 4];
    opaque = opaque && p[3] == 255;
    grey = grey && p[0] == p[1] && p[1] == p[2];
    // The scan goes on after the palette has overflowed, because `opaque` and `grey` need every
    // pixel.
    if (!fits_palette) continue;
    const std::uint32_t key =
        std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    if (index.count(key)) continue;
    if (palette.size() == 256) {
      fits_palette = false;
      continue;
    }
    // The size before the push is the new entry's index; with at most 256 entries it fits one
    // byte.
    index.emplace(key, std::uint8_t(palette.size()));
    palette.push_back(key);
  }
  std::uint8_t colour_type;
  int channels;
  if (fits_palette) {
    colour_type = 3;
    channels = 1;
  } else if (grey) {
    colour_type = opaque ? 0 : 4;
    channels = opaque ? 1 : 2;
  } else {
    colour_type = opaque ? 2 : 6;
    channels = opaque ? 3 : 4;
  }
  // Palette entries with alpha first, so the transparency chunk stops at the last of them.
  if (fits_palette) {
    // Opaque entries sort last, since 255 is the highest alpha. PNG takes entries beyond the end
    // of the transparency chunk as opaque, so those need no byte there.
    std::sort(palette.begin(), palette.end(), [](std::uint32_t a, std::uint32_t b) {
      return std::pair(a & 255, a) < std::pair(b & 255, b);
    });
    // Sorting moved the entries, so the colour-to-index map is rebuilt before the rows use it.
    for (std::size_t k = 0; k < palette.size(); ++k) index[palette[k]] = std::uint8_t(k);
  }
  std::vector<std::uint8_t> rows(count * std::size_t(channels));
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &img.rgba[i * 4];
    std::uint8_t* q = &rows[i * std::size_t(channels)];
    if (colour_type == 3) {
      q[0] = index[std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                   std::uint32_t(p[2]) << 8 | p[3]];
    } else if (colour_type == 0 || colour_type == 4) {
      q[0] = p[0];
      if (colour_type == 4) q[1] = p[3];
    } else {
      std::copy(p, p + channels, q);
    }
  }
  // The smallest of a few filter and deflate choices.
  std::vector<std::uint8_t> idat;
  // Keeps the row length division in filtered() from dividing by zero for a picture without rows.
  const int height = std::max(img.height, 1);
  // Rows filtered each its own way, or none filtered: which is smaller varies with the picture.
  for (const int filter : {-1, 0}) {
    // Z_FILTERED suits the small differences that filtering leaves; palette indexes and unfiltered
    // rows use the default.
    const int strategy = filter < 0 && colour_type != 3 ? Z_FILTERED : Z_DEFAULT_STRATEGY;
    std::vector<std::uint8_t> packed =
        deflate_best(filtered(rows, height, channels, filter), strategy);
    // An empty result marks a zlib failure, so one failed attempt is passed over while the other
    // gives data.
    if (!packed.empty() && (idat.empty() || packed.size() < idat.size())) idat = std::move(packed);
  }
  if (idat.empty()) throw std::runtime_error("zlib cannot compress a picture");

  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  for (int v : {img.width, img.height})
    for (int s = 24; s >= 0; s -= 8) header.push_back(std::uint8_t(std::uint32_t(v) >> s));
  // Eight bits per sample or index, then the colour type, then the standard compression, standard
  // filtering and no interlacing.
  header.insert(header.end(), {8, colour_type, 0, 0, 0});
  put_chunk(out, "IHDR", header);
  if (colour_type == 3) {
    std::vector<std::uint8_t> plte, trns;
    for (std::uint32_t c : palette) {
      plte.insert(plte.end(), {std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8)});
      // The sort put these entries first, so the bytes line up with the start of PLTE. The cast
      // keeps the low byte, the alpha.
      if ((c & 255) != 255) trns.push_back(std::uint8_t(c));
    }
    put_chunk(out, "PLTE", plte);
    if (!trns.empty()) put_chunk(out, "tRNS", trns);
  }
  put_chunk(out, "IDAT", idat);
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace casebook::assets

namespace casebook::assets {

// Averages up to 4 x 4 interpolated samples per target pixel. Colours are weighted by alpha
// meanwhile, so the hidden colour of transparent pixels does not bleed into edges.
Image resized(const Image& src, int w, int h) {
  Image out(w, h);
  if (src.width == 0 || src.height == 0) return out;
  // Premultiplied copy with a one-pixel clamped border, so that samples need no bounds test.
  const int pw = src.width + 2, ph = src.height + 2;
  std::vector<float> pre(std::size_t(pw) * ph * 4);
  for (int y = 0; y < ph; ++y) {
    for (int x = 0; x < pw; ++x) {
      const Colour c =
          src.at(std::clamp(x - 1, 0, src.width - 1), std::clamp(y - 1, 0, src.height - 1));
      float* q = &pre[(std::size_t(y) * pw + x) * 4];
      const float a = c.a / 255.0f;
      // Colour is scaled by alpha as 0 to 1, but alpha itself stays 0 to 255; the division at the
      // end depends on this.
      q[0] = c.r * a;
      q[1] = c.g * a;
      q[2] = c.b * a;
      q[3] = c.a;
    }
  }
  const float sx = float(src.width) / float(w), sy = float(src.height) / float(h);
  // One sample per source pixel covered, up to four: shrinking 128 to 32 takes 4 each way,
  // enlarging takes 1.
  const int nx = std::clamp(int(std::ceil(sx)), 1, 4), ny = std::clamp(int(std::ceil(sy)), 1, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < ny; ++j) {
        // The limits keep y0 between -1 and src.height - 1, so rows y0 and y0 + 1 both exist in
        // the bordered copy.
        const float fy = std::clamp((y + (j + 0.5f) / ny) * sy - 0.5f, -0.5f, src.height - 0.5f);
        const int y0 = int(std::floor(fy));
        const float ty = fy - y0;
        for (int i = 0; i < nx; ++i) {
          const float fx = std::clamp((x + (i + 0.5f) / nx) * sx - 0.5f, -0.5f, src.width - 0.5f);
          const int x0 = int(std::floor(fx));
          const float tx = fx - x0;
          // The added ones skip the border: source pixel (0, 0) is stored at (1, 1).
          const float* a = &pre[(std::size_t(y0 + 1) * pw + x0 + 1) * 4];
          const float* b = a + std::size_t(pw) * 4;
          for (int ch = 0; ch < 4; ++ch) {
            const float top = a[ch] + (a[ch + 4] - a[ch]) * tx;
            const float bottom = b[ch] + (b[ch + 4] - b[ch]) * tx;
            acc[ch] += top + (bottom - top) * ty;
          }
        }
      }
      const float n = float(nx * ny), alpha = acc[3] / n;
      // Such an alpha would round to 0, and dividing by it would be meaningless, so the pixel
      // stays as the new picture had it.
      if (alpha < 0.5f) continue;
      std::uint8_t* p = &out.rgba[(std::size_t(y) * w + x) * 4];
      for (int ch = 0; ch < 3; ++ch) {
        // Takes the alpha weight out again: 200 at alpha 128 was stored as about 100.4, and 100.4
        // * 255 / 128 gives 200.
        p[ch] = std::uint8_t(std::clamp(acc[ch] / n * 255.0f / alpha + 0.5f, 0.0f, 255.0f));
      }
      p[3] = std::uint8_t(std::clamp(alpha + 0.5f, 0.0f, 255.0f));
    }
  }
  return out;
}

Image mirrored(const Image& src) {
  Image out(src.width, src.height);
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) out.set(src.width - 1 - x, y, src.at(x, y));
  }
  return out;
}

void fill_round_rect(Image& img, int x0, int y0, int x1, int y1, int r, Colour c) {
  // A radius above half the shorter side is cut down, so opposite corners cannot overlap; 0 gives
  // a plain rectangle.
  r = std::max(0, std::min({r, (x1 - x0) / 2, (y1 - y0) / 2}));
  for (int y = std::max(y0, 0); y < std::min(y1, img.height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, img.width); ++x) {
      // Finds the nearest point of the rectangle shrunk by r. Only in the corners do both
      // distances count, which rounds them.
      const float cx = std::clamp(x + 0.5f, float(x0 + r), float(x1 - r));
      const float cy = std::clamp(y + 0.5f, float(y0 + r), float(y1 - r));
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      if (dx * dx + dy * dy <= float(r * r)) img.blend(x, y, c);
    }
  }
}

void fill_gradient(Image& img, int x0, int y0, int x1, int y1, Colour top, Colour bottom) {
  for (int y = y0; y < y1; ++y) {
    // Dividing by the rows less one makes the last row exactly `bottom`: five rows get 0, 0.25,
    // 0.5, 0.75 and 1. A single row gets `top`.
    const float t = y1 - y0 > 1 ? float(y - y0) / float(y1 - y0 - 1) : 0.0f;
    fill_rect(img, x0, y, x1, y + 1, mix(top, bottom, t));
  }
}

// `xy` holds n pairs of x and y. Each row is filled from its leftmost to its rightmost crossing,
// so a notch between them is filled too; convex shapes come out true.
void fill_polygon(Image& img, const float* xy, int n, Colour c) {
  float ymin = 1e9f, ymax = -1e9f;
  for (int i = 0; i < n; ++i) {
    ymin = std::min(ymin, xy[2 * i + 1]);
    ymax = std::max(ymax, xy[2 * i + 1]);
  }
  for (int y = std::max(0, int(std::floor(ymin))); y <= std::min(img.height - 1, int(ymax)); ++y) {
    const float py = y + 0.5f;
    float left = 1e9f, right = -1e9f;
    for (int i = 0; i < n; ++i) {
      const float ax = xy[2 * i], ay = xy[2 * i + 1];
      const float bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
      // Skips edges that do not cross this row's centre line, level ones included, so by - ay
      // below is never zero.
      if ((py < ay) == (py < by)) continue;
      const float x = ax + (py - ay) * (bx - ax) / (by - ay);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    // A row without crossings still has left above right and draws nothing. The right end is
    // excluded: 2.4 to 5.6 fills columns 2 to 5.
    if (left <= right) fill_rect(img, int(std::lround(left)), y, int(std::lround(right)), y + 1, c);
  }
}

void soft_spot(Image& img, float cx, float cy, float rx, float ry, Colour c) {
  for (int y = std::max(0, int(cy - ry)); y < std::min(img.height, int(cy + ry) + 1); ++y) {
    for (int x = std::max(0, int(cx - rx)); x < std::min(img.width, int(cx + rx) + 1); ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      const float d = dx * dx + dy * dy;
      if (d >= 1) continue;
      Colour k = c;
      // d is the squared distance, so the alpha falls smoothly to 0 at the rim: halfway out d is
      // 0.25, and 200 becomes 200 * 0.5625, cut to 112.
      k.a = std::uint8_t(float(c.a) * (1 - d) * (1 - d));
      img.blend(x, y, k);
    }
  }
}

void vignette(Image& img, float amount) {
  const float cx = img.width / 2.0f, cy = img.height / 2.0f;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
      // d runs from 0 at the centre to about 1 in the corners. With amount 0.4 the middle of an
      // edge has d = 0.5 and keeps 0.9 of its brightness, a corner about 0.6; alpha is untouched.
      const float d = std::min(1.0f, (dx * dx + dy * dy) / 2.0f);
      const float f = 1 - amount * d * d;
      std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
      for (int ch = 0; ch < 3; ++ch) p[ch] = std::uint8_t(float(p[ch]) * f);
    }
  }
}

// t = 0 gives a and t = 1 gives b, alpha included: 200 to 100 at 0.25 is 175. The clamp holds the
// channels in range for other t.
Colour mix(Colour a, Colour b, float t) {
  auto m = [t](std::uint8_t u, std::uint8_t v) {
    return std::uint8_t(std::clamp(std::lround(u + (v - u) * t), 0L, 255L));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rng::Rng(const std::string& seed) : state_(1469598103934665603ull) {
  // Every byte changes the state by xor and multiply, so equal seeds repeat the same sequence.
  // Reading them as unsigned keeps the result independent of the platform's char sign.
  for (unsigned char ch : seed) state_ = (state_ ^ ch) * 1099511628211ull;
}

std::uint32_t Rng::next() {
  // One SplitMix64 step: the state advances by a fixed odd constant, and the mixed value's upper
  // 32 bits are returned.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return std::uint32_t((z ^ (z >> 31)) >> 32);
}

float Rng::uniform(float lo, float hi) {
  // Uses 24 bits, which a float holds exactly, so the fraction is at least 0 and below 1.
  return lo + (hi - lo) * float(next() >> 8) / float(1u << 24);
}

int Rng::range(int lo, int hi) {
  // Both ends can occur, and hi must not be below lo: range(1, 6) with a draw of 13 gives 1 + 13 %
  // 6 = 2.
  return lo + int(next() % std::uint32_t(hi - lo + 1));
}

}  // namespace casebook::assets
