// The drawn pack style: the pictures of every role but the rooms.
#include "assets/pack_drawn.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "assets/jigsaw_cut.h"
#include "assets/pack_labelled.h"
#include "cases/case_content.h"

namespace casebook::assets {
namespace {

// Turns a manifest entry into the pixels of one picture. `drawn_picture`, at the end, picks a
// painter function by the entry's role, and the painter builds its image from back to front, so
// the order of the drawing calls decides what covers what. The `Painters` passed along carry the
// text and emoji painters and their logs of what was drawn. Random detail comes from an `Rng`
// seeded with a string such as a file or case name, so adding or moving a draw changes the detail
// that follows it. Some larger pictures are then reduced to a palette before they are returned.
constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kInk{24, 24, 30, 255};
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kGold{246, 200, 80, 255};
constexpr Colour kPaper{246, 240, 222, 255};
constexpr Colour kNavy{28, 40, 72, 255};
constexpr Colour kRed{196, 40, 40, 255};
constexpr Colour kGreen{40, 150, 70, 255};

// Text with a soft dark shadow below it.
void words(Painters& p, Image& img, const std::string& text, int x0, int y0, int x1, int y1,
           Colour c, int max_size, bool shadow = true) {
  // The shadow goes first, 2 pixels right and 3 down, so that the text drawn next lies over it.
  if (shadow)
    p.text.draw_centred(img, text, x0 + 2, y0 + 3, x1 + 2, y1 + 3, Colour{0, 0, 0, 110}, max_size);
  p.text.draw_centred(img, text, x0, y0, x1, y1, c, max_size);
}

// A rounded card with a frame and a light top, filling the picture.
void card(Image& img, Colour fill, Colour frame, int radius = 18) {
  // The frame colour fills the whole picture and the fill then covers all but its outer 5 pixels,
  // which is what leaves a frame. The inner radius is 4 smaller (18 becomes 14), so the two
  // corners run nearly parallel.
  fill_round_rect(img, 0, 0, img.width, img.height, radius, frame);
  fill_round_rect(img, 5, 5, img.width - 5, img.height - 5, radius - 4, fill);
  // The light fades from alpha 50 to nothing over the top third. Callers draw their header strip
  // after this, so the light does not tint it.
  fill_gradient(img, 8, 8, img.width - 8, img.height / 3, Colour{255, 255, 255, 50},
                Colour{255, 255, 255, 0});
}

// A large picture in at most 256 colours of its own, one byte a pixel in its file.
Image in_own_palette(const Image& img) {
  // The palette is made from this one picture alone. Pictures that must share exact colours need a
  // common palette instead, as the suspect cards get in `drawn_picture`.
  return Palette::of({&img}).apply(img);
}

// How close to its full colours a soft picture's file must stay, as peak signal to noise:
// as close as the title's ordered dither keeps it.
constexpr double kSoftLookDb = 43.5;

// Peak signal to noise of `b` against `a` over red, green and blue, in dB.
double psnr(const Image& a, const Image& b) {
  // Adds up the squared differences byte by byte. `b` is read at every index of `a`, so both
  // pictures must have the same size.
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) {
    // Every fourth byte is alpha and is left out, which is why the divisor below counts three
    // quarters of the bytes: a 100 x 100 picture has 40000 bytes, of which 30000 are colour.
    if (i % 4 == 3) continue;
    const double d = double(a.rgba[i]) - b.rgba[i];
    sum += d * d;
  }
  const double mse = sum / (double(a.rgba.size()) * 3 / 4);
  // Equal pictures have an error of 0, which would divide by zero, so they get 99, well above the
  // limit. A mean squared error of 1 gives about 48.1 dB; the limit of 43.5 dB allows an error of
  // about 2.9.
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A picture of wide soft shading (glows, a vignette, fine stripes) in whichever form its file
// is smallest: its full colours, or a palette of its own under ordered dither or under error
// diffusion, where that keeps within kSoftLookDb of them (no bands, the stripes kept).
Image soft_picture(const Image& img) {
  const Palette palette = Palette::of({&img});
  // The full-colour picture is the first best, so there is a result even when neither palette form
  // is close enough.
  Image best = img;
  std::size_t best_bytes = encode_png(img).size();
  for (Image candidate : {palette.dithered(img), palette.diffused(img)}) {
    // A form too far from the full colours is dropped before it is encoded, however small its file
    // would be.
    if (psnr(img, candidate) < kSoftLookDb) continue;
    const std::size_t bytes = encode_png(candidate).size();
    // Only a strictly smaller file wins, so on a tie the earlier form stays. The comma joins both
    // assignments under the one `if`: the picture and its size must change together. `candidate`
    // is a copy of its own, so it may be moved from.
    if (bytes < best_bytes) best = std::move(candidate), best_bytes = bytes;
  }
  return best;
}

// The number in a per-case file name ("level-12-..." gives 12), or 0.
int case_of(const std::string& file) {
  // `rfind` with position 0 looks for the prefix at the very start only, not further into the
  // name.
  if (file.rfind("level-", 0) != 0) return 0;
  // Skips the 6 characters of the prefix; `atoi` then stops at the first character that is no
  // digit. A name such as "level-screen-bg.png" has no digits there and gives 0.
  return std::atoi(file.c_str() + 6);
}

// ---- title and case select ----

// A night street: sky, moon, houses with lit windows, a street lamp, and the game's name.
Image title_background(Painters& p, const std::string& seed) {
  Image img(1024, 768);
  // The stars, the house sizes, the gaps and the lit windows all draw from this one generator in
  // turn, so one more draw among the stars would also rebuild the street.
  Rng rng(seed);
  fill_gradient(img, 0, 0, 1024, 640, Colour{10, 14, 40, 255}, Colour{60, 68, 120, 255});
  for (int k = 0; k < 90; ++k) {
    const float x = rng.uniform(0, 1024), y = rng.uniform(0, 420);
    fill_ellipse(img, x, y, 1.2f, 1.2f, Colour{255, 255, 230, std::uint8_t(rng.range(90, 230))});
  }
  // The halo shares the moon's centre: the moon's 100 x 100 picture is placed at (810, 60), which
  // puts its middle at (860, 110).
  soft_spot(img, 860, 110, 130, 130, Colour{255, 250, 210, 60});
  Image moon(100, 100);  // a crescent: the disc without the part a second disc covers
  fill_ellipse(moon, 50, 50, 46, 46, Colour{250, 246, 220, 255});
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Distance from the pixel's middle to the covering disc, centred at (70, 38) with radius 40.
      // The cut is made on the moon's own picture, because clearing pixels in `img` would make a
      // hole in the sky.
      const float dx = x + 0.5f - 70, dy = y + 0.5f - 38;
      if (dx * dx + dy * dy < 40 * 40) moon.set(x, y, kClear);
    }
  }
  draw_image(img, moon, 810, 60);
  // The step is at the end of the body, since each house has its own width. It starts at -20 so
  // that the first house runs off the left edge instead of beginning there.
  for (int x = -20; x < 1024;) {
    const int w = rng.range(90, 170), top = rng.range(330, 470);
    const Colour wall = shade(Colour{34, 32, 52, 255}, rng.uniform(-0.2f, 0.2f));
    fill_rect(img, x, top, x + w, 640, wall);
    const float roof[] = {float(x - 6),     float(top),
                          float(x + w / 2), float(top - rng.range(30, 70)),
                          float(x + w + 6), float(top)};
    fill_polygon(img, roof, 3, shade(wall, -0.3f));
    // Windows repeat every 44 pixels down and 34 across, and one is drawn only if it ends more
    // than 8 pixels before the wall does. In a house 100 wide at x = 0, windows start at 14 and
    // 48; the next, at 82, would end at 102 and is left out.
    for (int wy = top + 18; wy < 610; wy += 44) {
      for (int wx = x + 14; wx + 20 < x + w - 8; wx += 34) {
        const bool lit = rng.range(0, 3) == 0;
        fill_rect(img, wx, wy, wx + 20, wy + 26,
                  lit ? Colour{250, 214, 120, 255} : Colour{22, 22, 36, 255});
        if (lit) soft_spot(img, wx + 10.0f, wy + 13.0f, 30, 30, Colour{250, 214, 120, 50});
      }
    }
    x += w + rng.range(0, 16);
  }
  fill_gradient(img, 0, 640, 1024, 768, Colour{40, 40, 50, 255}, Colour{20, 20, 26, 255});
  fill_rect(img, 0, 636, 1024, 644, Colour{90, 90, 100, 255});
  for (int x = 20; x < 1024; x += 120)
    fill_rect(img, x, 700, x + 60, 706, Colour{200, 190, 120, 160});
  // street lamp
  soft_spot(img, 150, 430, 190, 260, Colour{255, 226, 150, 60});
  fill_rect(img, 146, 300, 154, 640, Colour{20, 20, 24, 255});
  fill_rect(img, 130, 290, 170, 300, Colour{20, 20, 24, 255});
  fill_ellipse(img, 150, 310, 14, 14, Colour{255, 236, 170, 255});
  // The light is as wide as the lamp shade's middle at the top (24 pixels) and 220 wide at the
  // street. Its alpha of 40 lets the houses behind show through.
  const float cone[] = {138, 318, 162, 318, 260, 640, 40, 640};
  fill_polygon(img, cone, 4, Colour{255, 230, 160, 40});
  // The vignette darkens what is already there, so it comes before the words, which keep their
  // full brightness.
  vignette(img, 0.6f);
  // name and strap line, left of the figure and above the Play button
  words(p, img, "CASEBOOK", 30, 60, 500, 170, kGold, 96);
  words(p, img, "Twenty cases. Two minutes each.", 40, 175, 490, 215, Colour{230, 230, 240, 255},
        26);
  words(p, img, "Find the clues, then name the culprit.", 40, 215, 490, 250,
        Colour{200, 200, 215, 255}, 22);
  return img;
}

// A detective's desk under a lamp, with the heading of the case select screen.
Image select_background(Painters& p) {
  Image img(1024, 768);
  fill_gradient(img, 0, 0, 1024, 768, Colour{92, 58, 34, 255}, Colour{60, 36, 20, 255});
  Rng rng("level-screen-bg.png");
  // Wood grain: a line one pixel high every 6 pixels, with a random alpha so that the lines differ
  // in strength.
  for (int y = 0; y < 768; y += 6) {
    fill_rect(img, 0, y, 1024, y + 1, Colour{40, 20, 10, std::uint8_t(rng.range(10, 40))});
  }
  soft_spot(img, 512, 380, 560, 420, Colour{255, 220, 150, 60});
  // scattered papers and a coffee ring at the edges
  const float paper1[] = {40, 560, 200, 520, 230, 700, 70, 740};
  fill_polygon(img, paper1, 4, Colour{236, 230, 210, 255});
  // The writing on the first sheet: each line is 22 pixels lower and 2 further right than the
  // last, rising to the right at about the slope of the sheet's top edge.
  for (int k = 0; k < 6; ++k)
    draw_line(img, 70.0f + k * 2, 590.0f + k * 22, 200.0f + k * 2, 560.0f + k * 22, 2,
              Colour{120, 120, 140, 255});
  const float paper2[] = {820, 540, 990, 560, 970, 730, 800, 710};
  fill_polygon(img, paper2, 4, Colour{226, 222, 204, 255});
  draw_ring(img, 900, 640, 34, 40, Colour{80, 50, 30, 120});
  p.emoji.draw(img, "🔍", 900, 250, 90);
  vignette(img, 0.6f);
  words(p, img, "CHOOSE A CASE", 200, 30, 824, 130, kGold, 64);
  return img;
}

// The fading figure of the title: a detective in silhouette with a rim of light.
Image title_figure(Painters& p, int w, int h) {
  Image img(w, h);
  // The figure is fitted 20 pixels smaller than the short side, which leaves room for the 3 pixel
  // rim of light around it.
  const Image fig = p.emoji.fitted("🕵️", std::min(w, h) - 20);
  const int x = (w - fig.width) / 2, y = (h - fig.height) / 2;
  // The rim is the figure's shape stamped at the 29 offsets within a radius of 3, in a warm colour
  // at a fifth of its alpha (255 becomes 51). Where many stamps overlap the light is strong; at
  // the outer edge only a few do, so it fades out.
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      // Leaves out the corners of the 7 x 7 square, such as (3, 3) with 18 > 9, so that the rim is
      // round.
      if (dx * dx + dy * dy > 9) continue;
      for (int row = 0; row < fig.height; ++row) {
        for (int col = 0; col < fig.width; ++col) {
          const std::uint8_t a = fig.rgba[(std::size_t(row) * fig.width + col) * 4 + 3];
          if (a > 0)
            img.blend(x + col + dx, y + row + dy, Colour{255, 220, 140, std::uint8_t(a / 5)});
        }
      }
    }
  }
  for (int row = 0; row < fig.height; ++row) {
    for (int col = 0; col < fig.width; ++col) {
      const Colour c = fig.at(col, row);
      // The figure's colours are pressed into a narrow dark blue range: black becomes (10, 10, 20)
      // and white (41, 41, 62). A trace of its inner shapes stays visible, and its own alpha keeps
      // the outline smooth.
      const int lum = (c.r + c.g + c.b) / 3;
      img.blend(x + col, y + row,
                Colour{std::uint8_t(10 + lum / 8), std::uint8_t(10 + lum / 8),
                       std::uint8_t(20 + lum / 6), c.a});
    }
  }
  // The bust fades out downwards instead of ending in a straight edge.
  const int fade_from = y + fig.height * 3 / 5, fade_to = y + fig.height;
  // Runs to the bottom of the picture, not of the figure, so that the rim light below the figure
  // goes too. It has to follow both drawing passes, since it scales the alpha they left.
  for (int row = fade_from; row < h; ++row) {
    // The share of alpha kept falls from 1 to 0 over the lower two fifths and is held at 0 below.
    // With a figure 200 high at y = 10 the fade runs from row 130 to row 210, and row 170 keeps
    // half.
    const float keep = std::max(0.0f, 1.0f - float(row - fade_from) / float(fade_to - fade_from));
    for (int col = 0; col < w; ++col) {
      std::uint8_t* q = &img.rgba[(std::size_t(row) * w + col) * 4 + 3];
      *q = std::uint8_t(*q * keep);
    }
  }
  return img;
}

// A round button with a bevel.
void round_base(Image& img, Colour c) {
  // Half the width serves as the radius and as both centre coordinates, so the button is centred
  // only in a square picture.
  const float r = img.width / 2.0f;
  fill_ellipse(img, r, r + 3, r - 2, r - 2, Colour{0, 0, 0, 90});
  // The dark disc reaches 5 pixels further out than the coloured one drawn over it, and that ring
  // is the bevel.
  fill_ellipse(img, r, r, r - 3, r - 3, shade(c, -0.45f));
  fill_ellipse(img, r, r, r - 8, r - 8, c);
  fill_ellipse(img, r, r * 0.7f, r * 0.6f, r * 0.35f, Colour{255, 255, 255, 60});
}

Image play_button(Painters& p, int w, int h) {
  Image img(w, h);
  round_base(img, Colour{60, 170, 80, 255});
  // All places are shares of the size. In a 200 x 200 button the triangle spans rows 48 to 132 and
  // the word's box rows 136 to 172, so the two do not touch.
  const float tri[] = {w * 0.4f, h * 0.24f, w * 0.74f, h * 0.45f, w * 0.4f, h * 0.66f};
  fill_polygon(img, tri, 3, kWhite);
  words(p, img, "PLAY", int(w * 0.2f), int(h * 0.68f), int(w * 0.8f), int(h * 0.86f), kWhite, 22,
        false);
  return img;
}

Image nav_button(Painters& p, const std::string& file, int w, int h) {
  Image img(w, h);
  round_base(img, Colour{60, 120, 200, 255});
  if (file == "home-5.png") {
    p.emoji.draw(img, "🏠", w / 2.0f, h / 2.0f, int(w * 0.56f));
  } else {
    // Any file other than the home and next pictures is drawn as the arrow pointing left.
    const bool next = file == "next.png";
    // `d` mirrors the arrow about the centre. In a picture 100 wide the next arrow has its base at
    // x = 34 and its tip at 72; with `d` = -1 they are at 66 and 28.
    const float d = next ? 1.0f : -1.0f, cx = w / 2.0f, cy = h / 2.0f;
    const float tri[] = {cx - d * w * 0.16f, cy - h * 0.24f, cx + d * w * 0.22f, cy,
                         cx - d * w * 0.16f, cy + h * 0.24f};
    fill_polygon(img, tri, 3, kWhite);
  }
  return img;
}

// A case folder: a tab with the case number, a photo of its room, and its title.
Image case_card(Painters& p, int n, int w, int h) {
  Image img(w, h);
  const Colour manila{226, 196, 130, 255};
  // The tab reaches down to row 60 while the folder starts at row 36, so the folder, drawn next,
  // hides the tab's lower corners and the two look like one piece.
  fill_round_rect(img, 24, 0, 220, 60, 14, shade(manila, -0.1f));
  fill_round_rect(img, 0, 36, w, h, 18, shade(manila, -0.4f));
  fill_round_rect(img, 5, 41, w - 5, h - 5, 14, manila);
  words(p, img, "CASE " + std::to_string(n), 34, 2, 210, 40, kInk, 30, false);
  // the room, as a photo clipped to the folder
  const Image room = resized(room_file(n, p).picture, 320, 240);
  // The photo is 320 x 240 with its top at row 70. The white print behind it begins 8 pixels above
  // and ends 16 below, at row 326. The title's box starts at row 332 and ends at h - 40, so the
  // card must be clearly taller than 372.
  const int px = (w - 320) / 2, py = 70;
  fill_rect(img, px - 8, py - 8, px + 328, py + 248 + 8, kWhite);
  fill_rect(img, px + 322, py, px + 336, py + 256, Colour{0, 0, 0, 50});
  draw_image(img, room, px, py);
  // A strip of see-through tape over the photo's top edge, so it has to come after the photo.
  fill_rect(img, px + 130, py - 18, px + 190, py + 6, Colour{240, 240, 200, 170});
  words(p, img, case_art(n).title, 30, py + 262, w - 30, h - 40, kInk, 34, false);
  fill_rect(img, 60, h - 34, w - 60, h - 31, shade(manila, -0.3f));
  return img;
}

Image lock(Painters& p, int w, int h) {
  Image img(w, h);
  // The soft dark spot goes under the lock and is centred a little lower, as a shadow that sets
  // the lock off from what lies behind the picture.
  soft_spot(img, w / 2.0f, h * 0.55f, w * 0.5f, h * 0.5f, Colour{0, 0, 0, 120});
  p.emoji.draw(img, "🔒", w / 2.0f, h / 2.0f, std::min(w, h) - 6);
  return img;
}

// ---- the search phase ----

// A hidden object or the key evidence, as its room hides it.
Image item(Painters& p, const Entry& e) {
  // Unlike most painters here this one is not given the entry's size: `item_file` supplies the
  // whole picture for the case and slot.
  return item_file(e.case_number, e.slot, p);
}

// A bar icon of its own file: the thing alone, as the room's own item files are; the bar
// gives every slot the same card.
Image panel_icon(Painters& p, const Entry& e, int w, int h) {
  Image img(w, h);
  // The emoji takes the smaller of the picture's height less 10 and 86% of the case's item size.
  // With h = 80 and an item size of 100 that is min(70, 86) = 70.
  p.emoji.draw(img, thing_of(e.case_number, e.slot).emoji, w / 2.0f, h / 2.0f,
               std::min(h - 10, int(item_side(e.case_number) * 0.86f)));
  return img;
}

// The item bar: dark wood with a slot under each bar icon, a stopwatch by the countdown and
// a bulb by the hint count.
Image bar(Painters& p, const Entry& e, int w, int h) {
  Image img(w, h);
  fill_gradient(img, 0, 0, w, h, Colour{96, 64, 40, 255}, Colour{50, 32, 20, 255});
  fill_rect(img, 0, 0, w, 4, Colour{150, 110, 70, 255});
  for (int y = 10; y < h; y += 9) fill_rect(img, 0, y, w, y + 1, Colour{30, 16, 8, 50});
  // An entry without a point of its own is taken to stand at the shared panel point.
  const engine::Point at = e.point.value_or(case_points::kPanel);
  // The scene point of the picture's top left corner. Scene y grows upwards and picture y
  // downwards, so a scene point lies at (x - left, top - y) in the picture. With the bar at (512,
  // 60) and 1024 x 120 in size, `left` is 0 and `top` 120, and a slot at (100, 50) comes out at
  // (100, 70).
  const float left = at.x - w / 2.0f, top = at.y + h / 2.0f;
  for (const engine::Point& slot : case_points::kBarSlots) {
    const int x = int(slot.x - left), y = int(top - slot.y);
    // Three nested cards, 120 x 80, 116 x 76 and 110 x 70, leave a dark edge of 2 pixels and a
    // frame of 3 around the light middle.
    fill_round_rect(img, x - 60, y - 40, x + 60, y + 40, 12, Colour{20, 12, 6, 140});
    fill_round_rect(img, x - 58, y - 38, x + 58, y + 38, 10, Colour{214, 178, 110, 255});
    fill_round_rect(img, x - 55, y - 35, x + 55, y + 35, 8, Colour{250, 240, 214, 255});
  }
  // Only a dark plate is drawn at the timer's point, with no digits on it; the stopwatch stands 62
  // pixels to its right.
  const int tx = int(case_points::kTimerLabel.x - left), ty = int(top - case_points::kTimerLabel.y);
  fill_round_rect(img, tx - 36, ty - 20, tx + 36, ty + 20, 10, Colour{20, 12, 6, 160});
  p.emoji.draw(img, "⏱️", tx + 62.0f, float(ty), 40);
  const int hx = int(case_points::kHintLabel.x - left), hy = int(top - case_points::kHintLabel.y);
  fill_ellipse(img, float(hx), float(hy), 24, 24, Colour{20, 12, 6, 160});
  p.emoji.draw(img, "💡", hx - 58.0f, float(hy), 40);
  // The box runs from hx - 90 to hx - 26, so its middle is hx - 58, exactly under the bulb.
  words(p, img, "HINTS", hx - 90, hy + 22, hx - 26, hy + 40, Colour{240, 220, 170, 255}, 12, false);
  return img;
}

Image badge(Painters& p, int w, int h) {
  Image img(w, h);
  // A radius of half the height makes the ends full half circles. The inner shape's radius is 3
  // smaller, like its inset, so the dark edge is equally wide all round.
  fill_round_rect(img, 0, 0, w, h, h / 2, Colour{120, 10, 10, 255});
  fill_round_rect(img, 3, 3, w - 3, h - 3, h / 2 - 3, Colour{226, 40, 40, 255});
  words(p, img, "NEW EVIDENCE!", 8, 4, w - 8, h - 4, kWhite, 20, false);
  return img;
}

Image hint_button(Painters& p, int w, int h) {
  Image img(w, h);
  p.emoji.draw(img, "💡", w / 2.0f, h / 2.0f, std::min(w, h));
  return img;
}

// ---- the suspect phase ----

// A line-up wall with height marks, a floor and a sign.
Image lineup(Painters& p) {
  Image img(1024, 768);
  fill_gradient(img, 0, 0, 1024, 600, Colour{70, 80, 96, 255}, Colour{50, 58, 72, 255});
  for (int k = 0; k < 9; ++k) {
    // The marks go up 50 pixels for every 10 cm: k = 0 is 140 cm at row 560 and k = 8 is 220 cm at
    // row 160. Spacing and label step must change together to keep the scale even.
    const int y = 560 - k * 50;
    fill_rect(img, 0, y, 1024, y + 3, Colour{220, 224, 230, 120});
    for (int x : {14, 920}) {
      words(p, img, std::to_string(140 + k * 10) + " cm", x, y - 26, x + 90, y - 2,
            Colour{220, 224, 230, 200}, 18, false);
    }
  }
  fill_gradient(img, 0, 600, 1024, 768, Colour{36, 36, 44, 255}, Colour{20, 20, 26, 255});
  soft_spot(img, 250, 384, 260, 300, Colour{255, 250, 220, 40});
  soft_spot(img, 772, 384, 260, 300, Colour{255, 250, 220, 40});
  // Drawn before the sign, so that the corners and edges darken but the sign does not.
  vignette(img, 0.6f);
  fill_round_rect(img, 362, 14, 662, 74, 12, Colour{20, 20, 24, 220});
  words(p, img, "WHO DID IT?", 372, 18, 652, 70, kGold, 36, false);
  return img;
}

// A person's face on a light ground with a frame, centred at (cx, cy).
void portrait(Painters& p, Image& img, const std::string& face, int cx, int cy, int size,
              Colour ground) {
  // The frame stands 6 pixels out beyond `size` on every side, so callers must leave that much
  // room around the portrait.
  fill_round_rect(img, cx - size / 2 - 6, cy - size / 2 - 6, cx + size / 2 + 6, cy + size / 2 + 6,
                  12, shade(ground, -0.5f));
  fill_round_rect(img, cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2, 8, ground);
  fill_gradient(img, cx - size / 2, cy, cx + size / 2, cy + size / 2, Colour{0, 0, 0, 0},
                Colour{0, 0, 0, 40});
  // The face fills 86% of the ground and sits 4% below its centre.
  p.emoji.draw(img, face, float(cx), cy + size * 0.04f, int(size * 0.86f));
}

// A suspect's card: the same look for the guilty and the innocent one, each with the detail
// that speaks for or against them, as a badge on the portrait and a line below the name.
Image suspect_card(Painters& p, const Person& who, const char* detail, const char* line, int w,
                   int h) {
  Image img(w, h);
  card(img, kPaper, Colour{90, 70, 50, 255});
  fill_rect(img, 5, 18, w - 5, 58, Colour{60, 70, 100, 255});
  words(p, img, "SUSPECT", 10, 20, w - 10, 56, kWhite, 26, false);
  // The portrait is as large as both the width and the space between header and name allow. With w
  // = 240 and h = 400 the side is min(180, 200) = 180 and `cy` is 181, so the framed portrait
  // spans rows 85 to 277, between the header's end at 58 and the name at 282. `officer` uses the
  // same sums, so change both to keep the cards alike.
  const int side = std::min(w - 60, h - 200), cy = 70 + (h - 190) / 2 + 6;
  portrait(p, img, who.emoji, w / 2, cy, side, Colour{200, 214, 226, 255});
  // The badge's centre lies 24 pixels inside the portrait's lower right corner. With a radius of
  // 30 it reaches 6 pixels past it, as far as the portrait's frame.
  const float bx = w / 2.0f + side / 2.0f - 24, by = cy + side / 2.0f - 24;
  fill_ellipse(img, bx, by + 2, 30, 30, Colour{0, 0, 0, 70});
  fill_ellipse(img, bx, by, 30, 30, Colour{90, 70, 50, 255});
  fill_ellipse(img, bx, by, 27, 27, kWhite);
  p.emoji.draw(img, detail, bx, by, 40);
  words(p, img, who.name, 12, h - 118, w - 12, h - 84, kInk, 28, false);
  words(p, img, who.about, 12, h - 84, w - 12, h - 60, Colour{80, 80, 90, 255}, 18, false);
  fill_rect(img, 24, h - 58, w - 24, h - 57, Colour{200, 180, 150, 255});
  words(p, img, line, 14, h - 56, w - 14, h - 14, Colour{120, 60, 30, 255}, 18, false);
  return img;
}

// A drawn fingerprint: rings that wander with the seed.
void fingerprint(Image& img, float cx, float cy, float size, const std::string& seed, Colour ink) {
  Rng rng(seed);
  // These values are drawn once and hold for all the rings, so one seed gives one recognisable
  // print whatever its size.
  const float wobble = rng.uniform(0.08f, 0.22f), phase = rng.uniform(0, 6.28f),
              lean = rng.uniform(-0.3f, 0.3f);
  const int loops = rng.range(7, 10);
  for (int k = 1; k <= loops; ++k) {
    // The rings are evenly spaced and the last has a radius of 48% of the size. With size 100 and
    // 8 loops, ring 2 has radius 12 and ring 8 has 48.
    const float r = size * 0.48f * k / loops;
    float px = 0, py = 0;
    // 72 straight steps of 5 degrees; the point at s = 72 falls on the first one and closes the
    // ring.
    for (int s = 0; s <= 72; ++s) {
      const float a = s * 6.2832f / 72;
      if (k % 3 == 0 && s > 60) break;  // a break in every third ridge
      // The sine gives each ring three bulges, and the term with `k` turns them a little from ring
      // to ring. At the largest wobble the radius changes by 0.22 * 0.3, under 7%, so neighbouring
      // rings stay much alike.
      const float rr = r * (1 + wobble * std::sin(a * 3 + phase + k * 0.7f) * 0.3f);
      // Squeezes the ring to 78% across, stretches it to 105% down, and shifts x with the height
      // by `lean`, which tilts the oval.
      const float x = cx + rr * 0.78f * std::cos(a) + lean * rr * std::sin(a),
                  y = cy + rr * std::sin(a) * 1.05f;
      // The first point has none before it to join to; it is only remembered.
      if (s > 0) draw_line(img, px, py, x, y, 2.2f, ink);
      px = x;
      py = y;
    }
  }
}

// Wavy handwriting whose slant and loops follow the seed.
void handwriting(Image& img, int x0, int y0, int x1, int y1, const std::string& seed, Colour ink) {
  Rng rng(seed);
  const float slant = rng.uniform(-0.5f, 0.5f), height = rng.uniform(0.5f, 1.0f),
              speed = rng.uniform(0.18f, 0.32f);
  const int lines = 3;
  const float line_h = float(y1 - y0) / lines;
  for (int l = 0; l < lines; ++l) {
    const float base = y0 + line_h * (l + 0.7f);
    float px = float(x0), py = base;
    // The last line stops a third of the box early, as the end of a text does: in a box from 0 to
    // 120 it ends at 80.
    for (float x = float(x0); x < x1 - (l == lines - 1 ? (x1 - x0) / 3 : 0); x += 1.5f) {
      const float t = x * speed;
      // The fast sine makes the loops and the slow one varies their height between 20% and 100%;
      // adding `l` to it keeps the lines from being copies. 1 + sin(t) is never negative, so the
      // stroke stays on or above the base line, at most 64% of a line's height up.
      const float y = base - line_h * 0.32f * height * (1 + std::sin(t)) *
                                 (0.6f + 0.4f * std::sin(t * 0.37f + l));
      // The shift grows with the height above the base line, so the loops lean while their feet
      // stay in place.
      const float xx = x + slant * (base - y);
      draw_line(img, px, py, xx, y, 2, ink);
      px = xx;
      py = y;
    }
  }
}

// A bullet seen from the side with rifling marks that follow the seed.
void bullet(Image& img, float cx, float cy, float size, const std::string& seed) {
  Rng rng(seed);
  const float w = size * 0.34f, h = size * 0.8f, top = cy - h / 2;
  // The case is drawn first, from 35% of the height down. The nose ellipse and the band below
  // cover its upper part, and the scratches then go on top of both.
  fill_gradient(img, int(cx - w / 2), int(top + h * 0.35f), int(cx + w / 2), int(top + h),
                Colour{210, 170, 70, 255}, Colour{150, 110, 40, 255});
  // The centre lies 36% down with the same vertical radius, so the tip touches `top` exactly.
  fill_ellipse(img, cx, top + h * 0.36f, w / 2, h * 0.36f, Colour{190, 110, 60, 255});
  fill_rect(img, int(cx - w / 2), int(top + h * 0.36f), int(cx + w / 2), int(top + h * 0.55f),
            Colour{190, 110, 60, 255});
  const int marks = rng.range(3, 6);
  for (int k = 0; k < marks; ++k) {
    const float x = cx - w / 2 + w * rng.uniform(0.1f, 0.9f), tilt = rng.uniform(-8, 8);
    draw_line(img, x, top + h * 0.1f, x + tilt, top + h * 0.55f, 2, Colour{90, 50, 30, 255});
  }
  fill_rect(img, int(cx - w / 2 - 3), int(top + h - 8), int(cx + w / 2 + 3), int(top + h),
            Colour{130, 96, 36, 255});
}

// The sample of matching evidence in the box centred at (cx, cy): the crime scene's and the
// criminal's when `matching`, the innocent suspect's otherwise.
void sample(Painters& p, Image& img, const MatchArt& m, int n, bool matching, int cx, int cy,
            int size, Colour ink) {
  // The seed holds only the case and whether the sample matches. The scanner and the culprit's
  // record both ask for "case 7 match" in case 7 and so get the same random choices, while the
  // other suspect's record gets "case 7 other". Changing the seed in one place only would break
  // the match the player looks for.
  const std::string seed = "case " + std::to_string(n) + (matching ? " match" : " other");
  switch (m.kind) {
    case SampleKind::emoji: {
      if (p.emoji.log) p.emoji.log->push_back(m.emoji);  // drawn changed, but drawn
      Image pic = p.emoji.fitted(m.emoji, size);
      // The innocent suspect's sample is the same emoji turned left to right with red and blue
      // exchanged: (200, 40, 30) becomes (30, 40, 200). Green and alpha stay, so the shape is only
      // mirrored.
      if (!matching) {
        pic = mirrored(pic);
        for (std::size_t i = 0; i < pic.rgba.size(); i += 4)
          std::swap(pic.rgba[i], pic.rgba[i + 2]);
      }
      draw_image(img, pic, cx - pic.width / 2, cy - pic.height / 2);
      break;
    }
    case SampleKind::fingerprint:
      fingerprint(img, float(cx), float(cy), float(size), seed, ink);
      break;
    case SampleKind::handwriting:
      handwriting(img, cx - size / 2, cy - size / 3, cx + size / 2, cy + size / 3, seed, ink);
      break;
    case SampleKind::bullet:
      bullet(img, float(cx), float(cy), float(size), seed);
      break;
    case SampleKind::portrait: {
      // A snapshot of the face: white border, a dim room behind.
      const CaseArt& art = case_art(n);
      // The snapshot is as wide as `size` and four fifths as high: with size 100 it reaches 50
      // pixels to each side and 40 up and down.
      const int half = size / 2, x0 = cx - half, y0 = cy - half * 4 / 5;
      const int x1 = cx + half, y1 = cy + half * 4 / 5;
      fill_rect(img, x0 + 4, y0 + 5, x1 + 4, y1 + 5, Colour{0, 0, 0, 60});
      fill_rect(img, x0, y0, x1, y1, kWhite);
      fill_gradient(img, x0 + 8, y0 + 8, x1 - 8, y1 - 8, Colour{120, 110, 96, 255},
                    Colour{70, 62, 56, 255});
      p.emoji.draw(img, matching ? art.criminal.emoji : art.suspect.emoji, float(cx), float(cy + 4),
                   (y1 - y0) - 24);
      break;
    }
    case SampleKind::text: {
      const std::string text = matching ? m.text : m.other;
      // A '|' in the text splits it into a large first line and a smaller second one; the mark
      // itself is not drawn.
      const std::size_t bar = text.find('|');
      // Half the text's width is three quarters of `size`, unless that would come within 24 pixels
      // of the nearer picture edge. With size 200 in the middle of a panel 260 wide it is min(150,
      // 130 - 24) = 106.
      const int half = std::min(size * 3 / 4, std::min(cx, img.width - cx) - 24);
      if (bar == std::string::npos) {
        words(p, img, text, cx - half, cy - size / 4, cx + half, cy + size / 4, ink, 30, false);
      } else {
        words(p, img, text.substr(0, bar), cx - half, cy - size / 3, cx + half, cy, ink, 28, false);
        words(p, img, text.substr(bar + 1), cx - half, cy, cx + half, cy + size / 4, ink, 20,
              false);
      }
      break;
    }
  }
}

// A suspect's record: the face and the sample taken from them.
Image match_panel(Painters& p, const Entry& e, int w, int h) {
  const int n = e.case_number;
  const CaseContent& c = case_content(n);
  const bool guilty = e.slot == kCulpritSlot;
  const CaseArt& art = case_art(n);
  const Person& who = guilty ? art.criminal : art.suspect;
  // `match_art` may give null for a match type; the panel then keeps its face and lines, labels
  // the field "Their sample" and leaves it empty.
  const MatchArt* m = match_art(c.match_type);
  Image img(w, h);
  card(img, Colour{232, 236, 224, 255}, Colour{60, 90, 70, 255});
  fill_rect(img, 5, 18, w - 5, 54, Colour{60, 90, 70, 255});
  words(p, img, "RECORD", 10, 20, w - 10, 52, kWhite, 24, false);
  portrait(p, img, who.emoji, 70, 110, 90, Colour{200, 214, 226, 255});
  words(p, img, who.name, 124, 74, w - 10, 116, kInk, 24, false);
  words(p, img, who.about, 124, 116, w - 10, 146, Colour{80, 80, 90, 255}, 16, false);
  fill_round_rect(img, 20, 156, w - 20, h - 62, 10, kWhite);
  words(p, img, m ? std::string("Their ") + m->sample : "Their sample", 26, 158, w - 26, 178,
        Colour{60, 90, 70, 255}, 16, false);
  // `guilty` decides whether the sample matches, so only the culprit's record agrees with the
  // scan. The size leaves a margin in the white field: a panel of 260 x 440 gives min(180, 184) =
  // 180, centred at row 277.
  if (m) sample(p, img, *m, n, guilty, w / 2, (180 + h - 66) / 2, std::min(w - 80, h - 256), kInk);
  p.emoji.draw(img, guilty ? art.story.detail : art.story.alibi, 34, h - 34.0f, 36);
  words(p, img, guilty ? art.story.culprit_line : art.story.alibi_line, 58, h - 58, w - 12, h - 12,
        Colour{60, 90, 70, 255}, 18, false);
  return img;
}

// The evidence on the scanner: the crime scene's sample on a lit screen with a grid.
Image scan_panel(Painters& p, const Entry& e, int w, int h) {
  const int n = e.case_number;
  const MatchArt* m = match_art(case_content(n).match_type);
  Image img(w, h);
  card(img, Colour{24, 46, 58, 255}, Colour{90, 110, 120, 255});
  words(p, img, "EVIDENCE SCAN", 10, 14, w - 10, 50, Colour{140, 230, 240, 255}, 24, false);
  fill_rect(img, 20, 60, w - 20, h - 70, Colour{200, 240, 246, 255});
  // The grid lies under the sample and the red scan line over it, so the sample must be drawn
  // between them.
  for (int x = 20; x < w - 20; x += 20)
    fill_rect(img, x, 60, x + 1, h - 70, Colour{60, 160, 180, 90});
  for (int y = 60; y < h - 70; y += 20)
    fill_rect(img, 20, y, w - 20, y + 1, Colour{60, 160, 180, 90});
  // Asks for the matching sample whatever the entry's slot is, because the scanner shows what was
  // found at the scene.
  if (m) sample(p, img, *m, n, true, w / 2, (60 + h - 70) / 2, std::min(w - 90, h - 190), kNavy);
  fill_rect(img, 20, h / 2 - 1, w - 20, h / 2 + 2, Colour{255, 60, 60, 150});
  const Thing& ev = case_art(n).evidence;
  p.emoji.draw(img, ev.emoji, 46, h - 36.0f, 40);
  words(p, img, std::string("From: ") + ev.name, 72, h - 60, w - 12, h - 14,
        Colour{200, 236, 240, 255}, 18, false);
  return img;
}

// The evidence card of the suspect phase: the evidence large, its name, what to do next.
Image evidence_panel(Painters& p, const Entry& e, int w, int h) {
  const int n = e.case_number;
  const Thing& ev = case_art(n).evidence;
  Image img(w, h);
  card(img, kPaper, Colour{150, 40, 40, 255});
  fill_rect(img, 5, 16, w - 5, 56, Colour{150, 40, 40, 255});
  words(p, img, "KEY EVIDENCE  -  CASE " + std::to_string(n), 12, 18, w - 12, 54, kWhite, 24,
        false);
  const Story& story = case_art(n).story;
  // The evidence sits 40 pixels left of the middle to make room for the round detail picture at
  // the right. The rows used here are fixed down to 286, so the panel has to be taller than that.
  soft_spot(img, w / 2.0f - 40, 140, 110, 76, Colour{255, 230, 160, 120});
  p.emoji.draw(img, ev.emoji, w / 2.0f - 40, 138, 128);
  fill_ellipse(img, w - 96.0f, 140, 48, 48, Colour{150, 40, 40, 255});
  fill_ellipse(img, w - 96.0f, 140, 44, 44, kWhite);
  p.emoji.draw(img, story.detail, w - 96.0f, 140, 60);
  words(p, img, ev.name, 16, 206, w - 16, 236, kInk, 28, false);
  words(p, img, story.evidence_line, 16, 236, w - 16, 262, Colour{120, 60, 30, 255}, 20, false);
  words(p, img, "Tap to call in the suspects", 16, 264, w - 16, 286, Colour{150, 40, 40, 255}, 16,
        false);
  return img;
}

Image magnifier(int w, int h) {
  Image img(w, h);
  const float r = w * 0.34f, cx = w * 0.42f, cy = h * 0.42f;
  // The handle starts 0.7 r right and 0.7 r down of the centre, about 0.99 r along the diagonal.
  // The rim, drawn later, covers that end.
  draw_line(img, cx + r * 0.7f, cy + r * 0.7f, w - 8.0f, h - 8.0f, 16, Colour{60, 36, 18, 255});
  draw_line(img, cx + r * 0.75f, cy + r * 0.75f, w - 12.0f, h - 12.0f, 6, Colour{130, 86, 46, 255});
  // An alpha of 90 keeps the glass see-through, so that what lies under the magnifier can be seen.
  fill_ellipse(img, cx, cy, r, r, Colour{200, 226, 240, 90});
  soft_spot(img, cx - r * 0.35f, cy - r * 0.35f, r * 0.4f, r * 0.3f, Colour{255, 255, 255, 160});
  draw_ring(img, cx, cy, r - 2, r + 6, Colour{50, 50, 60, 255});
  draw_ring(img, cx, cy, r, r + 2, Colour{160, 160, 170, 255});
  return img;
}

// A rubber stamp: a double frame and its words, worn a little.
Image stamp(Painters& p, const std::string& file, int w, int h) {
  // Any file but the match stamp is drawn as the red one.
  const bool good = file == shared_files::kMatchFound;
  const Colour ink = good ? kGreen : kRed;
  Image img(w, h);
  // Ink and paper shapes are nested in turn: ink from 2 to 7 pixels in and again from 10 to 13
  // gives a thick outer and a thin inner frame.
  fill_round_rect(img, 0, 0, w, h, 10, Colour{255, 255, 255, 200});
  fill_round_rect(img, 2, 2, w - 2, h - 2, 9, ink);
  fill_round_rect(img, 7, 7, w - 7, h - 7, 6, Colour{255, 255, 255, 255});
  fill_round_rect(img, 10, 10, w - 10, h - 10, 4, ink);
  fill_round_rect(img, 13, 13, w - 13, h - 13, 3, Colour{255, 252, 244, 255});
  p.text.draw_centred(img, good ? "MATCH FOUND" : "NO MATCH FOUND", 16, 14, w - 16, h - 14, ink,
                      34);
  Rng rng(file);
  // Specks in the paper's colour go over frame and words alike, which gives the worn look; drawn
  // any earlier they would be covered.
  for (int k = 0; k < 160; ++k) {
    const int x = rng.range(2, w - 3), y = rng.range(2, h - 3);
    fill_rect(img, x, y, x + 2, y + 2, Colour{255, 252, 244, 180});
  }
  return img;
}

Image wide_button(Painters& p, const std::string& text, const std::string& emoji, Colour c, int w,
                  int h) {
  Image img(w, h);
  // The button's face ends 4 pixels above the bottom of the picture, and the shadow fills that
  // strip.
  fill_round_rect(img, 0, 4, w, h, h / 2, Colour{0, 0, 0, 90});
  fill_round_rect(img, 0, 0, w, h - 4, h / 2, shade(c, -0.45f));
  fill_round_rect(img, 4, 4, w - 4, h - 8, h / 2 - 4, c);
  fill_round_rect(img, 14, 8, w - 14, h / 2 - 2, h / 4, Colour{255, 255, 255, 50});
  p.emoji.draw(img, emoji, h * 0.6f, (h - 4) / 2.0f, h - 26);
  // The emoji is centred at 0.6 of the height and the text starts at 1.1, so both places follow
  // the height and the width only gives the text more room.
  words(p, img, text, int(h * 1.1f), 6, w - 14, h - 10, kWhite, 30);
  return img;
}

Image officer(Painters& p, const std::string& file, int w, int h) {
  const bool female = file == shared_files::kFemaleOfficer;
  Image img(w, h);
  card(img, Colour{210, 220, 240, 255}, Colour{24, 40, 100, 255});
  fill_rect(img, 5, 18, w - 5, 58, Colour{24, 40, 100, 255});
  words(p, img, "POLICE", 10, 20, w - 10, 56, kGold, 28, false);
  portrait(p, img, female ? kFemaleOfficerEmoji : kMaleOfficerEmoji, w / 2, 70 + (h - 190) / 2 + 6,
           std::min(w - 60, h - 200), Colour{170, 190, 230, 255});
  words(p, img, female ? "Inspector Hayes" : "Sergeant Cole", 12, h - 112, w - 12, h - 70, kInk, 28,
        false);
  words(p, img, "You are under arrest!", 12, h - 66, w - 12, h - 30, Colour{24, 40, 100, 255}, 22,
        false);
  return img;
}

Image jail(Painters& p, int w, int h) {
  Image img(w, h);
  // Draws one upright bar column by column. `t` runs from 0 at its left to 1 at its right, and the
  // light is 0.7 at t = 0.35, 0.14 at the left edge and -0.34 at the right, so the bar looks
  // round. `half` must be above 0, as it divides.
  auto bar_v = [&](int x, int half) {
    for (int dx = -half; dx <= half; ++dx) {
      const float t = float(dx + half) / float(2 * half);
      const float light = 0.7f - std::fabs(t - 0.35f) * 1.6f;
      fill_rect(img, x + dx, 0, x + dx + 1, h, shade(Colour{90, 94, 104, 255}, light));
    }
  };
  // Seven bars from x = 16 to w - 16. Multiplying before dividing keeps the rounding from adding
  // up: with w = 332 they stand 50 pixels apart. Between them the picture stays clear, so what is
  // behind the bars shows.
  for (int k = 0; k < 7; ++k) bar_v(16 + k * (w - 32) / 6, 7);
  for (int y : {10, h / 2 - 8, h - 26}) {
    fill_rect(img, 0, y, w, y + 16, Colour{70, 74, 84, 255});
    fill_rect(img, 0, y, w, y + 4, Colour{150, 154, 164, 255});
  }
  fill_round_rect(img, w / 2 - 30, h / 2 - 34, w / 2 + 30, h / 2 + 26, 8, Colour{60, 60, 64, 255});
  p.emoji.draw(img, "🔒", w / 2.0f, h / 2.0f - 4, 46);
  return img;
}

Image match_type(Painters& p, const std::string& file, int w, int h) {
  const MatchArt* m = match_art(file);
  Image img(w, h);
  fill_round_rect(img, 0, 0, w, h, 14, Colour{40, 30, 20, 230});
  fill_round_rect(img, 3, 3, w - 3, h - 3, 12, Colour{250, 232, 150, 255});
  // Tests for missing art before reading its emoji; art with an empty emoji string gets the
  // magnifying glass too.
  if (m && *m->emoji)
    p.emoji.draw(img, m->emoji, 32, h / 2.0f, h - 16);
  else
    p.emoji.draw(img, "🔎", 32, h / 2.0f, h - 16);
  // Without art the file's own name stands in as the label.
  words(p, img, m ? m->words : file, 60, 6, w - 10, h - 6, kInk, 26, false);
  return img;
}

Image banner(Painters& p, const std::string& file, int w, int h) {
  const bool solved = file == shared_files::kSolved;
  const Colour c = solved ? Colour{30, 120, 60, 255} : Colour{150, 30, 30, 255};
  Image img(w, h);
  // A ribbon tail with five corners. The last, at x = 30, is the notch: h / 2 + 10 is midway
  // between the tail's top at 40 and its bottom at h - 20. The plate drawn afterwards starts at x
  // = 50 and hides the inner end.
  const float left[] = {0, 40, 80, 40, 80, float(h - 20), 0, float(h - 20), 30, float(h) / 2 + 10};
  fill_polygon(img, left, 5, shade(c, -0.4f));
  const float right[] = {float(w),      40,
                         float(w - 80), 40,
                         float(w - 80), float(h - 20),
                         float(w),      float(h - 20),
                         float(w - 30), float(h) / 2 + 10};
  fill_polygon(img, right, 5, shade(c, -0.4f));
  fill_round_rect(img, 50, 10, w - 50, h - 40, 20, shade(c, -0.3f));
  fill_round_rect(img, 56, 16, w - 56, h - 46, 16, c);
  fill_gradient(img, 56, 16, w - 56, 70, Colour{255, 255, 255, 60}, Colour{255, 255, 255, 0});
  p.emoji.draw(img, solved ? "⭐" : "💨", 110, (h - 30) / 2.0f, 70);
  p.emoji.draw(img, solved ? "⭐" : "💨", w - 110.0f, (h - 30) / 2.0f, 70);
  words(p, img, solved ? "CASE SOLVED!" : "CASE FAILED", 150, 26, w - 150, 120, kWhite, 60);
  words(p, img, solved ? "Congratulations, detective." : "The culprit got away.", 150, 118, w - 150,
        164, solved ? kGold : Colour{255, 210, 200, 255}, 28);
  return img;
}

// ---- case 9: the camera and its photos ----

// Case 9's camera, seen from the back: the photo screen and the next-photo button lie
// where the photos and the invisible camera button are placed.
Image camera(Painters& p, int w, int h) {
  // Window and button are taken from the shared layout and not set here, so the drawn ones stay
  // where the photos and the touch area are placed.
  const CameraLayout at = camera_layout(w, h);
  const float px = at.photo_x, py = at.photo_y, pw = at.photo_w, ph = at.photo_h;
  const float bx = at.button_x, by = at.button_y;
  Image img(w, h);
  // The parts on top of the camera come before the body, which starts at row 24 and covers their
  // lower ends.
  fill_round_rect(img, 40, 0, 200, 40, 10, Colour{40, 40, 46, 255});
  fill_round_rect(img, w - 170, 8, w - 110, 40, 8, Colour{170, 30, 30, 255});
  fill_round_rect(img, 0, 24, w, h, 36, Colour{26, 26, 30, 255});
  fill_round_rect(img, 4, 28, w - 4, h - 4, 32, Colour{58, 58, 66, 255});
  fill_gradient(img, 10, 32, w - 10, 90, Colour{255, 255, 255, 40}, Colour{255, 255, 255, 0});
  for (int y = 60; y < h - 20; y += 6)
    fill_rect(img, w - 150, y, w - 30, y + 2, Colour{40, 40, 46, 255});
  // The bezel reaches 14 pixels past the window on each side; the dark window itself has exactly
  // the size of a photo.
  fill_round_rect(img, int(px - pw / 2 - 14), int(py - ph / 2 - 14), int(px + pw / 2 + 14),
                  int(py + ph / 2 + 14), 10, Colour{20, 20, 22, 255});
  fill_rect(img, int(px - pw / 2), int(py - ph / 2), int(px + pw / 2), int(py + ph / 2),
            Colour{10, 16, 24, 255});
  words(p, img, "CASEBOOK CAM", 220, 40, 480, 72, Colour{200, 200, 210, 255}, 20, false);
  fill_ellipse(img, bx, by + 3, 40, 40, Colour{0, 0, 0, 120});
  fill_ellipse(img, bx, by, 38, 38, Colour{120, 16, 16, 255});
  fill_ellipse(img, bx, by, 32, 32, Colour{220, 50, 40, 255});
  fill_ellipse(img, bx, by - 10, 20, 12, Colour{255, 255, 255, 60});
  const float tri[] = {bx - 8, by - 14, bx + 14, by, bx - 8, by + 14};
  fill_polygon(img, tri, 3, kWhite);
  words(p, img, "NEXT PHOTO", int(bx - 60), int(by + 42), int(bx + 60), int(by + 64), kWhite, 16,
        false);
  fill_ellipse(img, bx, by - 100, 26, 26, Colour{30, 30, 34, 255});
  draw_ring(img, bx, by - 100, 20, 26, Colour{120, 120, 130, 255});
  words(p, img, "MODE", int(bx - 40), int(by - 70), int(bx + 40), int(by - 52),
        Colour{180, 180, 190, 255}, 12, false);
  fill_ellipse(img, 60, h - 40.0f, 6, 6, Colour{60, 220, 90, 255});
  return img;
}

// What each of the five photos shows: a ground colour, things at spots, the time stamp and
// what it tells. The four the camera shows follow the culprit to the evidence.
struct PhotoShot {
  // `sky` fills the upper 62% of the photo, `ground` the rest.
  Colour sky, ground;
  // `caption` is the time stamp at the lower right, `note` the line on the dark strip at the top.
  const char* caption;
  const char* note;
  std::vector<std::pair<std::string, std::array<int, 3>>> things;  // emoji, x, y, size
};

Image photo(Painters& p, int k, int w, int h) {
  const CaseArt& art = case_art(9);
  // Built on each call because people and evidence come from the case's art. Positions are plain
  // pixels that do not scale with w and h, and things later in a list cover earlier ones.
  const std::vector<PhotoShot> shots = {
      {{60, 40, 60, 255},
       {110, 70, 90, 255},
       "21:02  LOBBY",
       "Iris at the front desk",
       {{"🛎️", {{110, 150, 60}}},
        {art.suspect.emoji, {{200, 110, 110}}},
        {art.criminal.emoji, {{320, 130, 60}}}}},
      {{40, 30, 50, 255},
       {90, 60, 80, 255},
       "21:15  STAIRS",
       "Leo takes the stairs up",
       {{art.criminal.emoji, {{180, 110, 120}}}, {"🧳", {{260, 170, 60}}}}},
      {{30, 26, 40, 255},
       {70, 50, 60, 255},
       "22:40  ROOM 12",
       "Leo at the door of room 12",
       {{"🚪", {{150, 110, 150}}}, {art.criminal.emoji, {{260, 120, 100}}}}},
      {{20, 20, 30, 255},
       {60, 44, 54, 255},
       "22:58  ROOM 12",
       "Leo takes the memory card",
       {{art.criminal.emoji, {{130, 110, 110}}}, {art.evidence.emoji, {{250, 130, 70}}}}},
      {{14, 18, 40, 255},
       {40, 40, 50, 255},
       "23:05  BACK DOOR",
       "Someone leaves by the back",
       {{"🏃", {{160, 120, 130}}}, {"🌙", {{300, 50, 50}}}}},
  };
  // `k` is not checked here, so it must be 0 to 4.
  const PhotoShot& s = shots[std::size_t(k)];
  Image img(w, h, kWhite);
  fill_gradient(img, 8, 8, w - 8, int(h * 0.62f), s.sky, shade(s.sky, 0.2f));
  fill_gradient(img, 8, int(h * 0.62f), w - 8, h - 8, s.ground, shade(s.ground, -0.3f));
  for (const auto& [emoji, at] : s.things)
    draw_thing(img, p.emoji, emoji, float(at[0]), float(at[1]), at[2]);
  vignette(img, 0.5f);
  // The vignette has darkened the white edge as well, so all four sides are painted again.
  fill_rect(img, 0, 0, w, 8, kWhite);
  fill_rect(img, 0, h - 8, w, h, kWhite);
  fill_rect(img, 0, 0, 8, h, kWhite);
  fill_rect(img, w - 8, 0, w, h, kWhite);
  fill_round_rect(img, 12, 12, w - 12, 40, 8, Colour{0, 0, 0, 120});
  words(p, img, s.note, 18, 13, w - 18, 39, kWhite, 18, false);
  fill_ellipse(img, 24, h - 26.0f, 6, 6, Colour{230, 40, 40, 255});
  words(p, img, "REC", 34, h - 38, 78, h - 14, Colour{255, 150, 40, 255}, 16, false);
  words(p, img, s.caption, w - 190, h - 40, w - 14, h - 12, Colour{255, 150, 40, 255}, 20, false);
  return img;
}

Image title_banner(Painters& p, const std::string& file, int w, int h) {
  Image img(w, h);
  fill_round_rect(img, 0, 0, w, h, h / 2, Colour{20, 20, 30, 230});
  fill_round_rect(img, 3, 3, w - 3, h - 3, h / 2 - 3, Colour{50, 60, 100, 255});
  // Any file but case 9's photo banner gets the jigsaw words. Case 9 must have photo content for
  // this comparison.
  const bool photos = file == case_content(9).photo->banner;
  p.emoji.draw(img, photos ? "📷" : "🧩", h * 0.7f, h / 2.0f, h - 18);
  words(p, img, photos ? "View all the photos" : "Join the evidence parts", int(h * 1.3f), 6,
        w - 16, h - 6, kGold, 28);
  return img;
}

// ---- cases 15 and 20: the jigsaw ----

// The jigsaw board: cork, a frame and pins. Cases 15 and 20 both play on it, so it marks no
// part's place: each part carries its own outline.
Image board(int w, int h) {
  Image img(w, h, Colour{176, 126, 74, 255});
  Rng rng("jigsaw board");
  for (int k = 0; k < 900; ++k) {
    const int x = rng.range(0, w - 1), y = rng.range(0, h - 1);
    fill_rect(img, x, y, x + 2, y + 2, Colour{120, 80, 40, std::uint8_t(rng.range(60, 140))});
  }
  // The second border covers the outer 4 pixels of the first, leaving a dark outer edge and 8
  // pixels of lighter wood inside it.
  draw_border(img, 12, Colour{110, 70, 36, 255});
  draw_border(img, 4, Colour{70, 40, 20, 255});
  for (auto [x, y] : {std::pair{26, 26}, {w - 26, 26}, {26, h - 26}, {w - 26, h - 26}}) {
    fill_ellipse(img, float(x) + 2, float(y) + 3, 7, 7, Colour{0, 0, 0, 80});
    fill_ellipse(img, float(x), float(y), 7, 7, kRed);
  }
  return img;
}

// The whole evidence of case 15 (a torn letter) or case 20 (a night camera photo of the
// criminal), one pixel per design cell.
Image jigsaw_drawn_evidence(int n, Painters& p) {
  const JigsawCut& cut = jigsaw_cut(n);
  // The size comes from the jigsaw's cut and not from a manifest entry, so that the picture fits
  // the cells the parts are cut from.
  const int w = cut.evidence.width(), h = cut.evidence.height();
  if (n == 15) {
    Image img(w, h, Colour{240, 230, 200, 255});
    // The rules are 15 pixels apart from row 30 on, and so are the text boxes below (31, 46, 61),
    // so each written line rests between two rules.
    for (int y = 30; y < h - 6; y += 15)
      fill_rect(img, 8, y, w - 8, y + 1, Colour{170, 180, 210, 255});
    fill_rect(img, 22, 4, 23, h - 4, Colour{220, 140, 140, 255});
    const Colour ink{30, 40, 110, 255};
    p.text.draw_centred(img, "I know what you did.", 26, 4, w - 8, 30, ink, 16);
    p.text.draw_centred(img, "Bring the money to the", 26, 31, w - 8, 46, ink, 13);
    p.text.draw_centred(img, "old mill at midnight.", 26, 46, w - 8, 61, ink, 13);
    p.text.draw_centred(img, "Tell no one.", 26, 61, w - 8, 76, ink, 13);
    handwriting(img, 26, 80, 150, h - 6, "case 15 signature", ink);
    p.text.draw_centred(img, "- M.L.", 150, 80, w - 8, h - 6, ink, 18);
    soft_spot(img, 50, 90, 22, 16, Colour{120, 80, 40, 70});
    draw_border(img, 2, Colour{170, 150, 110, 255});
    return img;
  }
  Image img(w, h, kWhite);
  // The picture stops 34 pixels above the bottom, which leaves a white strip for the caption, as
  // on an instant photo.
  fill_gradient(img, 8, 8, w - 8, h - 34, Colour{30, 40, 50, 255}, Colour{60, 70, 60, 255});
  soft_spot(img, w / 2.0f, h / 2.0f - 10, 80, 70, Colour{120, 255, 140, 60});
  p.emoji.draw(img, case_art(20).criminal.emoji, w / 2.0f, h / 2.0f - 10, 120);
  p.emoji.draw(img, "🏺", w - 40.0f, h - 60.0f, 40);
  p.emoji.draw(img, case_art(20).story.detail, 44, h / 2.0f + 10, 36);
  // The dark stripes go over the figure and the glow but come before the lettering, which stays
  // unbroken.
  for (int y = 8; y < h - 34; y += 4) fill_rect(img, 8, y, w - 8, y + 1, Colour{0, 0, 0, 40});
  p.text.draw_centred(img, "CAM 2   23:47", 12, 10, w - 12, 26, Colour{120, 255, 140, 255}, 12);
  p.text.draw_centred(img, "Night camera, east hall", 10, h - 32, w - 10, h - 6, kInk, 14);
  draw_border(img, 1, Colour{200, 200, 200, 255});
  return img;
}

// Part k of case n's evidence with a faint line along its own edge, dark on light ground and
// light on dark, so that on the board each part shows where it meets the others.
Image outlined_part(const Image& evidence, int n, int k) {
  const Image plain = cut_part(evidence, n, k);
  Image part = plain;
  // A place outside the picture counts as outside the part, so a part that touches the picture's
  // border is outlined there too.
  auto inside = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < plain.width && y < plain.height && plain.at(x, y).a > 0;
  };
  // All tests read `plain` and all changes go to `part`, so a pixel already outlined cannot affect
  // its neighbours.
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) {
      // Skips clear pixels and those with all four direct neighbours inside, which leaves an edge
      // one pixel wide.
      if (!inside(x, y) ||
          (inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1)))
        continue;
      const Colour c = plain.at(x, y);
      // Brightness in whole numbers: the weights add up to 1000, so the limit of 128 is scaled by
      // 1000. The letter's (240, 230, 200) gives 229570 and gets a dark line; the night photo's
      // (30, 40, 50) gives 38150 and gets a light one.
      const bool light = c.r * 299 + c.g * 587 + c.b * 114 > 128 * 1000;
      part.set(x, y,
               light ? mix(c, Colour{70, 44, 24, c.a}, 0.45f)
                     : mix(c, Colour{230, 220, 196, c.a}, 0.4f));
    }
  }
  return part;
}

}  // namespace

// Makes the drawing above, which is local to this file, available outside it.
Image jigsaw_evidence(int n, Painters& p) {
  return jigsaw_drawn_evidence(n, p);
}

const Thing& thing_of(int n, int slot) {
  const CaseArt& art = case_art(n);
  // The evidence slot is tested first because it is no index into the objects. Any other slot
  // outside the list, a negative one included, makes `at` throw `std::out_of_range`.
  return slot == kEvidenceSlot ? art.evidence : art.objects.at(std::size_t(slot));
}

const Thing& thing_shown(int n, const std::string& file) {
  const Entry* e = find_entry(file);
  // The null test has to come first, as the rest reads the entry. An unknown file, one of another
  // case and one of another role all end in the same exception.
  if (!e || e->case_number != n || (e->role != Role::item && e->role != Role::bar_icon))
    throw std::invalid_argument(file + " is no item or bar icon of case " + std::to_string(n));
  return thing_of(n, e->slot);
}

Image drawn_picture(const Entry& e, Painters& p) {
  // Fractions of the entry's size are cut off. Some painters below take no size and settle their
  // own.
  const int w = int(e.size.width), h = int(e.size.height);
  switch (e.role) {
    case Role::screen_background:
      // The title's file name also serves as its random seed, so renaming that file changes its
      // stars and houses.
      return soft_picture(e.file == "level-screen-bg.png" ? select_background(p)
                                                          : title_background(p, e.file));
    case Role::title_figure:
      return title_figure(p, w, h);
    case Role::play_button:
      return play_button(p, w, h);
    case Role::case_card:
      // The case number is read from the file name here, not from the entry's `case_number`.
      return in_own_palette(case_card(p, case_of(e.file), w, h));
    case Role::lock_icon:
      return lock(p, w, h);
    case Role::nav_button:
      return nav_button(p, e.file, w, h);
    case Role::room:
      return room_file(e.case_number, p).picture;
    case Role::item:
      return item(p, e);
    case Role::bar:
      return bar(p, e, w, h);
    case Role::bar_icon:
      return panel_icon(p, e, w, h);
    case Role::badge:
      return badge(p, w, h);
    case Role::hint_button:
      return hint_button(p, w, h);
    case Role::backdrop:
      return soft_picture(lineup(p));
    case Role::evidence_panel:
      return in_own_palette(evidence_panel(p, e, w, h));
    case Role::suspect_card: {
      // Both cards in one palette, so that what they share stays the same pixels.
      // The other card only lends its colours, so what it draws is not noted as this one's.
      const CaseArt& art = case_art(e.case_number);
      const bool guilty = e.slot == kCulpritSlot;
      auto draw = [&](bool culprit) {
        return culprit
                   ? suspect_card(p, art.criminal, art.story.detail, art.story.culprit_line, w, h)
                   : suspect_card(p, art.suspect, art.story.alibi, art.story.alibi_line, w, h);
      };
      const Image card = draw(guilty);
      // Both logs are set aside while the other card is drawn and put back right after it. The
      // entry's own card has to be drawn before this, while they are still in place.
      const auto texts = std::exchange(p.text.log, nullptr);
      const auto emoji = std::exchange(p.emoji.log, nullptr);
      const Image other = draw(!guilty);
      p.text.log = texts, p.emoji.log = emoji;
      // The palette covers the colours of both cards, but only this entry's card is returned.
      return Palette::of({&card, &other}).apply(card);
    }
    case Role::match_panel:
      return in_own_palette(match_panel(p, e, w, h));
    case Role::scan_panel:
      return in_own_palette(scan_panel(p, e, w, h));
    case Role::magnifier:
      return magnifier(w, h);
    case Role::stamp:
      return stamp(p, e.file, w, h);
    case Role::arrest_button:
      return wide_button(p, "ARREST", "🚨", Colour{210, 50, 30, 255}, w, h);
    case Role::officer:
      return officer(p, e.file, w, h);
    case Role::jail:
      return jail(p, w, h);
    case Role::match_type:
      return match_type(p, e.file, w, h);
    case Role::banner:
      return banner(p, e.file, w, h);
    case Role::level_button:
      return wide_button(p, "CASES", "🗂️", Colour{60, 110, 200, 255}, w, h);
    case Role::camera:
      return camera(p, w, h);
    case Role::photo:
      return in_own_palette(photo(p, e.slot, w, h));
    case Role::title_banner:
      return title_banner(p, e.file, w, h);
    case Role::jigsaw_board:
      return board(w, h);
    case Role::jigsaw_part:
      // The whole evidence is drawn anew for each part and one part is cut from it, so parts fit
      // together only as long as that drawing comes out the same every time.
      return outlined_part(jigsaw_drawn_evidence(e.case_number, p), e.case_number, e.slot);
    case Role::full_evidence:
      return jigsaw_drawn_evidence(e.case_number, p);
    case Role::particle_texture:
      return particle_texture(e);
    // These roles leave the switch and fall through to the labelled style below, as would any role
    // without a case of its own.
    case Role::sound:
    case Role::music:
    case Role::font:
    case Role::particles:
    case Role::notice:  // not pictures
      break;
  }
  return labelled_picture(e, p.text);
}

}  // namespace casebook::assets
