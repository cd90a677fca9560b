// An RGBA picture in memory, the few drawing steps the placeholder pictures need, and PNG
// encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace casebook::assets {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// Pixels row by row from the top row down, four bytes (r, g, b, a) each.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Image() = default;
  // A picture of the given size filled with `fill`.
  Image(int w, int h, Colour fill = {0, 0, 0, 0});

  // The colour at column x, row y (no bounds check).
  Colour at(int x, int y) const;
  // Sets the pixel if it lies inside the picture.
  void set(int x, int y, Colour c);
  // Draws `c` over the pixel with alpha blending, if it lies inside the picture.
  void blend(int x, int y, Colour c);
};

// Fills the rectangle of columns [x0, x1) and rows [y0, y1), clipped to the picture.
void fill_rect(Image& img, int x0, int y0, int x1, int y1, Colour c);

// Draws a frame `thickness` pixels wide just inside the picture's edges.
void draw_border(Image& img, int thickness, Colour c);

// Fills the ellipse inscribed in the given box, blending `c` over what is there.
void fill_ellipse(Image& img, float cx, float cy, float rx, float ry, Colour c);

// Draws a ring between radii r_in and r_out around (cx, cy).
void draw_ring(Image& img, float cx, float cy, float r_in, float r_out, Colour c);

// Draws a straight line `width` pixels wide from (x0, y0) to (x1, y1).
void draw_line(Image& img, float x0, float y0, float x1, float y1, float width, Colour c);

// Blends `src` over `dst` with its top left corner at (x, y).
void draw_image(Image& dst, const Image& src, int x, int y);

// A lighter (amount > 0) or darker (amount < 0) shade of `c`, amount in -1..1.
Colour shade(Colour c, float amount);

// `src` scaled to `w` x `h`: bilinear samples averaged over each target pixel, with
// premultiplied alpha so that transparent pixels leave no dark fringe.
Image resized(const Image& src, int w, int h);

// `src` mirrored left to right.
Image mirrored(const Image& src);

// Fills a rounded rectangle of columns [x0, x1) and rows [y0, y1) with corner radius r.
void fill_round_rect(Image& img, int x0, int y0, int x1, int y1, int r, Colour c);

// Fills rows [y0, y1) across columns [x0, x1) with a vertical gradient from `top` to `bottom`.
void fill_gradient(Image& img, int x0, int y0, int x1, int y1, Colour top, Colour bottom);

// Fills the convex polygon of `n` corners (x, y pairs), blending `c`.
void fill_polygon(Image& img, const float* xy, int n, Colour c);

// A soft disc: `c` at the centre fading to nothing at radius r (blended).
void soft_spot(Image& img, float cx, float cy, float rx, float ry, Colour c);

// Darkens the picture towards its edges by up to `amount` (0..1), keeping alpha.
void vignette(Image& img, float amount);

// Colours between `a` (t = 0) and `b` (t = 1).
Colour mix(Colour a, Colour b, float t);

// A small deterministic random source, seeded from a text such as a file name.
class Rng {
 public:
  explicit Rng(const std::string& seed);
  std::uint32_t next();
  // A number in [lo, hi).
  float uniform(float lo, float hi);
  // A whole number in [lo, hi].
  int range(int lo, int hi);

 private:
  std::uint64_t state_;
};

// Encodes the picture as a PNG of the smallest colour type that holds it exactly (a palette,
// grey or colour, with alpha only when needed), each row's filter chosen and zlib at its best
// level; the same picture gives the same bytes, and it decodes to exactly these pixels.
std::vector<std::uint8_t> encode_png(const Image& img);

}  // namespace casebook::assets
