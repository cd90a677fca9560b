// A palette of at most 256 colours for a picture, or for pictures that must agree pixel for
// pixel, so that their PNGs take one byte a pixel instead of three or four.
#pragma once

#include <unordered_map>
#include <vector>

#include "assets/image.h"

namespace casebook::assets {

class Palette {
 public:
  // The colours that best hold the pixels of `pictures` together: boxes of the colour space cut
  // where they err most (median cut), then a few rounds of moving each colour to the mean of
  // the pixels it holds (k-means). Pictures with no more distinct colours than that keep them
  // all, exactly. The same pictures give the same palette.
  static Palette of(const std::vector<const Image*>& pictures, int most = 256);

  // The palette's colour nearest to `c` in red, green, blue and alpha; every fully clear
  // pixel is one clear colour.
  Colour nearest(Colour c) const;
  // `img` with every pixel replaced by its nearest colour. Equal pixels stay equal, in this
  // picture and in any other the palette is applied to.
  Image apply(const Image& img) const;

  // The colour for pixel (x, y) under a 4 x 4 ordered dither: a colour the palette holds is
  // itself, any other is nudged by the pattern before its nearest is taken, so that smooth
  // shading keeps its look instead of showing bands, and flat colours stay flat.
  Colour dithered(Colour c, int x, int y) const;
  // `img` with every pixel dithered at its place.
  Image dithered(const Image& img) const;
  // `img` under error diffusion (Floyd-Steinberg, left to right on every row): each pixel's
  // error against its nearest colour is carried to the pixels right of and below it, so that
  // soft shading and fine lines keep their look in fewer colours. Alpha is kept as nearest.
  Image diffused(const Image& img) const;

  const std::vector<Colour>& colours() const { return colours_; }

 private:
  std::vector<Colour> colours_;
};

}  // namespace casebook::assets
