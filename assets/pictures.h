// Draws the placeholder picture of a manifest entry: a colour by role, a simple shape that
// says what it stands for, and its file name.
#pragma once

#include "assets/image.h"
#include "assets/manifest.h"
#include "assets/text.h"

namespace casebook::assets {

// The picture of `entry` at its intended size. Jigsaw parts and the full evidence are cut
// from the case's evidence picture.
Image draw_picture(const Entry& entry, TextPainter& text);

// The whole jigsaw evidence of case 15 or 20, one pixel per design cell of its rectangle.
Image jigsaw_evidence(int case_number, TextPainter& text);

// Where, in the pixels of case 9's camera picture of w x h (origin top left), its photo
// window and its button lie: where the photos and the invisible camera button are placed.
struct CameraLayout {
  float photo_x, photo_y;  // the photo's centre
  float photo_w, photo_h;  // the photo's size
  float button_x, button_y;
};
CameraLayout camera_layout(int w, int h);

// Part k (0..4) of case 15 or 20, cut from `evidence`, centred on its target place.
Image cut_part(const Image& evidence, int case_number, int k);

}  // namespace casebook::assets
