// Pieces both pack styles draw alike.
#include "assets/pack_common.h"

#include <algorithm>
#include <cmath>

#include "assets/jigsaw_cut.h"
#include "cases/case_content.h"

namespace casebook::assets {

// Turns design points, whose y grows upwards, into pixels from the top left of a w x h camera
// picture centred on `camera_point`. With a 600 x 400 camera at (500, 400), left is 200 and top is
// 600, so a photo at (520, 450) lands at (320, 150).
CameraLayout camera_layout(int w, int h) {
  // Case 9's row must keep its photo section with at least one photo, as neither is tested here.
  const PhotoContent& photo = *case_content(9).photo;
  const float left = photo.camera_point.x - w / 2.0f, top = photo.camera_point.y + h / 2.0f;
  const Entry* picture = find_entry(photo.photos[0]);
  return {photo.photo_point.x - left,          top - photo.photo_point.y,
          picture ? picture->size.width : 360, picture ? picture->size.height : 260,
          photo.camera_button_point.x - left,  top - photo.camera_button_point.y};
}

// `evidence` must be as large as the cut's evidence rectangle, since its pixels are looked up by
// their offset within it.
Image cut_part(const Image& evidence, int case_number, int k) {
  const JigsawCut& cut = jigsaw_cut(case_number);
  const JigsawContent& j = *case_content(case_number).jigsaw;
  const CellRect box = part_box(cut, k, j.targets[k]);
  const CellRect& e = cut.evidence;
  Image part(box.width(), box.height(), Colour{0, 0, 0, 0});
  for (int row = 0; row < part.height; ++row) {
    for (int col = 0; col < part.width; ++col) {
      // Image rows run down while cell y runs up, so row 0 is the top cell, `y1 - 1`.
      const int x = box.x0 + col, y = box.y1 - 1 - row;
      // Cells outside the evidence or owned by another part stay transparent, which gives the part
      // its torn outline.
      if (e.contains(x, y) && piece_owner(cut, x, y) == k) {
        part.set(col, row, evidence.at(x - e.x0, e.y1 - 1 - y));
      }
    }
  }
  return part;
}

Image particle_texture(const Entry& e) {
  const int w = int(e.size.width), h = int(e.size.height);
  Image img(w, h, Colour{0, 0, 0, 0});
  const float cx = w / 2.0f, cy = h / 2.0f, r = w / 2.0f;
  const bool star = e.file == kStarTexture;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = std::fabs(x + 0.5f - cx) / r, dy = std::fabs(y + 0.5f - cy) / r;
      // The star's product term is small near the axes and grows quickly off them, leaving four
      // arms; at dx = dy = 0.25 it already reaches 1 and the pixel is clear. The other texture
      // fades evenly with distance.
      float v = star ? std::max(0.0f, 1.0f - std::sqrt(dx * dy) * 4.0f - (dx + dy) * 0.35f)
                     : std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      // The gain makes everything from about 0.72 up fully opaque, and the cap keeps the alpha
      // within a byte.
      v = std::min(1.0f, v * 1.4f);
      img.set(x, y, Colour{255, 255, 255, std::uint8_t(std::lround(v * 255))});
    }
  }
  return img;
}

// Laid out on a 64-unit square and scaled by `u`: at side 32, the lens centre 26 becomes 13.
Image favicon(int side) {
  const int n = side;
  const float u = n / 64.0f;
  Image img(n, n);
  fill_round_rect(img, 0, 0, n, n, int(12 * u), Colour{28, 40, 72, 255});
  fill_gradient(img, int(3 * u), int(3 * u), n - int(3 * u), n / 2, Colour{255, 255, 255, 40},
                Colour{255, 255, 255, 0});
  const float cx = 26 * u, cy = 26 * u, r = 15 * u;
  // The handle goes first so that the lens and ring cover its inner end.
  draw_line(img, cx + r * 0.7f, cy + r * 0.7f, 54 * u, 54 * u, 9 * u, Colour{120, 76, 40, 255});
  fill_ellipse(img, cx, cy, r, r, Colour{196, 226, 244, 255});
  soft_spot(img, cx - r * 0.35f, cy - r * 0.35f, r * 0.45f, r * 0.35f, Colour{255, 255, 255, 200});
  draw_ring(img, cx, cy, r - 1, r + 4 * u, Colour{246, 200, 80, 255});
  return img;
}

}  // namespace casebook::assets
