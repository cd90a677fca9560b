// Drawing steps and PNG encoding of the placeholder pictures.
#include "assets/image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace casebook::assets {

Image::Image(int w, int h, Colour fill) : width(w), height(h), rgba(std::size_t(w) * h * 4) {
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = fill.r;
    rgba[i + 1] = fill.g;
    rgba[i + 2] = fill.b;
    rgba[i + 3] = fill.a;
  }
}

Colour Image::at(int x, int y) const {
  const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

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
  if (c.a == 255) {
    set(x, y, c);
    return;
  }
  std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
  const int sa = c.a;
  const int da = p[3];
  const int out_a = sa + da * (255 - sa) / 255;
  if (out_a == 0) return;
  auto mix = [&](int s, int d) { return (s * sa + d * da * (255 - sa) / 255) / out_a; };
  p[0] = std::uint8_t(mix(c.r, p[0]));
  p[1] = std::uint8_t(mix(c.g, p[1]));
  p[2] = std::uint8_t(mix(c.b, p[2]));
  p[3] = std::uint8_t(out_a);
}

void fill_rect(Image& img, int x0, int y0, int x1, int y1, Colour c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, img.width);
  y1 = std::min(y1, img.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) img.blend(x, y, c);
  }
}

void draw_border(Image& img, int thickness, Colour c) {
  fill_rect(img, 0, 0, img.width, thickness, c);
  fill_rect(img, 0, img.height - thickness, img.width, img.height, c);
  fill_rect(img, 0, thickness, thickness, img.height - thickness, c);
  fill_rect(img, img.width - thickness, thickness, img.width, img.height - thickness, c);
}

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

void draw_line(Image& img, float x0, float y0, float x1, float y1, float width, Colour c) {
  const float half = width / 2;
  const int bx0 = int(std::floor(std::min(x0, x1) - half)),
            bx1 = int(std::ceil(std::max(x0, x1) + half));
  const int by0 = int(std::floor(std::min(y0, y1) - half)),
            by1 = int(std::ceil(std::max(y0, y1) + half));
  const float vx = x1 - x0, vy = y1 - y0;
  const float len2 = std::max(vx * vx + vy * vy, 1e-6f);
  for (int y = by0; y <= by1; ++y) {
    for (int x = bx0; x <= bx1; ++x) {
      const float px = x + 0.5f - x0, py = y + 0.5f - y0;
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

Colour shade(Colour c, float amount) {
  auto channel = [amount](std::uint8_t v) {
    const float f = amount >= 0 ? v + (255 - v) * amount : v * (1 + amount);
    return std::uint8_t(std::clamp(std::lround(f), 0L, 255L));
  };
  return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

std::vector<std::uint8_t> encode_png(const Image& img) {
  std::vector<std::uint8_t> out;
  auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size);
  };
  stbi_write_png_to_func(append, &out, img.width, img.height, 4, img.rgba.data(), img.width * 4);
  return out;
}

}  // namespace casebook::assets
