// What the drawn and the labelled pack styles share: the painters, where case 9's camera
// shows its photos, how a jigsaw part is cut from its evidence, the particle textures and
// the page's icon.
#pragma once

#include <filesystem>

#include "assets/emoji.h"
#include "assets/image.h"
#include "assets/manifest.h"
#include "assets/text.h"

namespace casebook::assets {

// The painters one thread draws with.
struct Painters {
  TextPainter text;
  EmojiPainter emoji;
  Painters(const std::filesystem::path& font, const std::filesystem::path& emoji_font)
      : text(font), emoji(emoji_font) {}
};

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

// A particle texture: a soft white disc or a four-pointed star.
Image particle_texture(const Entry& entry);

// The page's icon, written beside the game's files: no file the game loads.
inline constexpr const char* kFavicon = "favicon.png";
inline constexpr int kFaviconSide = 64;

// A magnifying glass on a dark rounded square, `side` pixels a side.
Image favicon(int side = kFaviconSide);

}  // namespace casebook::assets
