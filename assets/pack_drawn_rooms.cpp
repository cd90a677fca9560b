// The drawn pack style's rooms: a back wall and a floor in perspective, furniture shapes, light and
// shade, and a few dozen decoy things kept clear of the case's items.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "assets/pack_drawn.h"
#include "cases/case_content.h"

namespace casebook::assets {
namespace {

// Pixel rows count down from the top of the picture, while design points and decoy boxes count up
// from the bottom, so each crossing between the two subtracts from kH.
constexpr int kW = 1024, kH = 768;
constexpr int kFloorTop = 430;     // first floor row
constexpr float kVanishY = 200;    // where the floor's lines meet
constexpr int kDecoys = 36;        // decoys a room aims for
constexpr float kItemMargin = 10;  // free space around every item's box
// kBarTop and kBarRow are one edge in the two systems: design y 104 is pixel row 768 - 104 = 664.
// Changing one without the other would let decoys and targets disagree on where the bar starts.
constexpr float kBarTop = 104;     // design y above the item bar and its labels
constexpr int kBarRow = kH - 104;  // the first row of the item bar and its labels

constexpr Colour kWood{122, 80, 46};
constexpr Colour kDarkWood{84, 52, 30};
constexpr Colour kShadow{0, 0, 0, 90};

// The x where the floor line through (x, kFloorTop) reaches row `row`.
float floor_x(float x, float row) {
  // The offset from the middle column grows in proportion to the distance below kVanishY. At
  // kFloorTop the factor is 1; at row 768 it is 568 / 230, about 2.47, so x = 612 lands near 759.
  // x = 512 stays where it is.
  return 512 + (x - 512) * (row - kVanishY) / (kFloorTop - kVanishY);
}

// Draws over the wall gradient, from row 0 down to kFloorTop at the lowest row that stays visible.
// The bricks take a random number each from `rng`, which the floor and the shelves go on using, so
// a change in the number of bricks also changes what is drawn after them.
void wall_pattern(Image& img, const RoomStyle& s, Rng& rng) {
  const Colour a = s.wall_accent;
  switch (s.wall_pattern) {
    case WallPattern::plain:
      fill_rect(img, 0, 60, kW, 64, shade(s.wall, 0.25f));
      break;
    case WallPattern::stripes:
      for (int x = 0; x < kW; x += 56) fill_rect(img, x, 0, x + 24, kFloorTop, a);
      break;
    case WallPattern::paper:
      // Odd rows start 22 pixels in, half the spacing of 44, so the diamonds sit in a staggered
      // grid.
      for (int y = 20, row = 0; y < kFloorTop; y += 36, ++row) {
        for (int x = (row % 2) * 22; x < kW; x += 44) {
          const float d[] = {float(x), y - 6.0f, x + 6.0f, float(y),
                             float(x), y + 6.0f, x - 6.0f, float(y)};
          fill_polygon(img, d, 4, a);
        }
      }
      break;
    case WallPattern::bricks:
      for (int y = 0, row = 0; y < kFloorTop; y += 30, ++row) {
        fill_rect(img, 0, y, kW, y + 3, shade(s.wall, 0.3f));
        for (int x = (row % 2) * 36; x < kW; x += 72) {
          fill_rect(img, x, y, x + 3, y + 30, shade(s.wall, 0.3f));
          // Each brick gets the accent colour at its own alpha from 0 to 90, which varies the
          // bricks while the wall's colour still shows through.
          fill_rect(img, x + 3, y + 3, x + 72, y + 30,
                    Colour{a.r, a.g, a.b, std::uint8_t(rng.range(0, 90))});
        }
      }
      break;
    case WallPattern::tiles:
      for (int y = 0; y < kFloorTop; y += 48) fill_rect(img, 0, y, kW, y + 2, shade(s.wall, 0.4f));
      for (int x = 0; x < kW; x += 48) fill_rect(img, x, 0, x + 2, kFloorTop, shade(s.wall, 0.4f));
      break;
    case WallPattern::panels:
      fill_rect(img, 0, 250, kW, kFloorTop, a);
      fill_rect(img, 0, 244, kW, 254, shade(kWood, 0.1f));
      // The bound x + 140 < kW admits whole panels alone: they start at 20, 190 and so on up to
      // 870, and the last ends at 1010. Dark top and left edges with light lower and right ones
      // make them look sunk into the wall.
      for (int x = 20; x + 140 < kW; x += 170) {
        fill_rect(img, x, 272, x + 140, 276, shade(a, -0.3f));
        fill_rect(img, x, 272, x + 4, 410, shade(a, -0.3f));
        fill_rect(img, x + 4, 406, x + 140, 410, shade(a, 0.2f));
        fill_rect(img, x + 136, 276, x + 140, 410, shade(a, 0.2f));
      }
      break;
    case WallPattern::glass:
      for (int y = 0; y < kFloorTop; y += 86) {
        for (int x = 0; x < kW; x += 128) {
          fill_gradient(img, x + 5, y + 5, x + 123, y + 81, shade(s.wall, 0.2f),
                        shade(s.wall, -0.05f));
          draw_line(img, x + 20.0f, y + 70.0f, x + 60.0f, y + 14.0f, 5, Colour{255, 255, 255, 60});
        }
      }
      // The bars come after the panes and lie in the 5 pixels that each pane leaves free at its
      // left and top.
      for (int y = 0; y < kFloorTop; y += 86) fill_rect(img, 0, y, kW, y + 5, a);
      for (int x = 0; x < kW; x += 128) fill_rect(img, x, 0, x + 5, kFloorTop, a);
      break;
  }
}

// Lays lines, slabs or soft spots over the floor gradient that is already there. Everything that
// should recede goes through floor_x, so edges of neighbouring rows meet at the same points.
void floor_pattern(Image& img, const RoomStyle& s, Rng& rng) {
  const Colour line = shade(s.floor_accent, -0.2f);
  const int bottom = kH;
  // Gives n + 1 row edges from kFloorTop to the bottom, crowded toward the back by the power 1.5.
  // With n = 8 the first row is about 15 pixels high and the last about 61.
  auto rows = [](int n) {
    std::vector<float> r;
    for (int i = 0; i <= n; ++i)
      r.push_back(kFloorTop + (bottom - kFloorTop) * std::pow(float(i) / n, 1.5f));
    return r;
  };
  switch (s.floor_pattern) {
    case FloorPattern::planks: {
      // The range reaches far past the screen, and boards out of sight draw random numbers too.
      // Narrowing it would therefore shift the numbers that later furniture gets.
      for (float x = -1600; x <= 2600; x += 64) {
        draw_line(img, x, kFloorTop, floor_x(x, bottom), float(bottom), 2, line);
        float r = kFloorTop + rng.uniform(10, 80);
        while (r < bottom) {
          const float x0 = floor_x(x, r), x1 = floor_x(x + 64, r);
          fill_rect(img, int(x0), int(r), int(x1), int(r) + 2, line);
          // Joints lie further apart the nearer they are: the step is 45 to 100 pixels at row 430,
          // where the factor is 1, and 90 to 200 at row 660, where it is 460 / 230 = 2.
          r += rng.uniform(90, 200) * (r - kVanishY) / (kFloorTop - kVanishY) * 0.5f;
        }
      }
      break;
    }
    case FloorPattern::tiles:
    case FloorPattern::stone: {
      const bool stone = s.floor_pattern == FloorPattern::stone;
      const std::vector<float> r = rows(stone ? 6 : 8);
      const float step = stone ? 128 : 96;
      for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        // Every second row of stone starts half a slab, 64, further right, so its joints do not
        // line up with the row behind. Tiles keep offset 0, as their chequer pattern needs
        // straight columns.
        const float off = stone && i % 2 ? step / 2 : 0;
        int k = 0;
        for (float x = -2400 + off; x < 3400; x += step, ++k) {
          const float q[] = {floor_x(x, r[i]),
                             r[i],
                             floor_x(x + step, r[i]),
                             r[i],
                             floor_x(x + step, r[i + 1]),
                             r[i + 1],
                             floor_x(x, r[i + 1]),
                             r[i + 1]};
          // A stone slab varies in brightness by a random amount. A tile's colour comes from the
          // parity of column plus row; k restarts at the same x in each row, which makes
          // neighbours differ both ways.
          Colour c = stone ? shade(s.floor, rng.uniform(-0.12f, 0.1f))
                           : ((k + int(i)) % 2 ? s.floor_accent : s.floor);
          fill_polygon(img, q, 4, c);
          if (stone) {
            // Points 0 and 3 of the quad are its left edge, so one line per slab draws the joint
            // between two neighbours.
            draw_line(img, q[0], q[1], q[6], q[7], 2, line);
          }
        }
        if (stone) fill_rect(img, 0, int(r[i]), kW, int(r[i]) + 2, line);
      }
      break;
    }
    case FloorPattern::carpet:
      for (int k = 0; k < 6; ++k) {
        soft_spot(img, rng.uniform(0, kW), rng.uniform(kFloorTop + 40, kH), 220, 60,
                  Colour{255, 255, 255, 18});
      }
      break;
  }
}

// A book-filled set of shelves.
void shelves(Image& img, const Placement& p, Rng& rng) {
  // The number of boards follows the height, with two at the least. A height of 300 gives 3 boards
  // and a gap of (300 - 12) / 3 = 96; the last board then ends 4 pixels above p.y1, where the dark
  // back ends as well.
  fill_rect(img, p.x0, p.y0, p.x1, p.y1, kDarkWood);
  fill_rect(img, p.x0 + 8, p.y0 + 8, p.x1 - 8, p.y1 - 4, shade(kDarkWood, -0.35f));
  const int boards = std::max(2, (p.y1 - p.y0) / 90);
  const float gap = float(p.y1 - p.y0 - 12) / boards;
  for (int b = 0; b < boards; ++b) {
    const int top = p.y0 + 8 + int(b * gap), base = p.y0 + 8 + int((b + 1) * gap) - 8;
    // Each pass moves x by at least 10, so the loop ends. The widest book, 20, can start at p.x1 -
    // 25 at the latest and so ends at p.x1 - 5, within the frame.
    for (int x = p.x0 + 12; x < p.x1 - 24;) {
      const int w = rng.range(9, 20);
      // One time in ten the place of two book widths is left empty.
      if (rng.range(0, 9) == 0) {
        x += w * 2;
        continue;
      }
      const int h = int((base - top) * rng.uniform(0.55f, 0.9f));
      const Colour c{std::uint8_t(rng.range(60, 200)), std::uint8_t(rng.range(40, 160)),
                     std::uint8_t(rng.range(40, 150)), 255};
      fill_rect(img, x, base - h, x + w, base, c);
      fill_rect(img, x + 2, base - h + 6, x + w - 2, base - h + 9, shade(c, 0.4f));
      x += w + 1;
    }
    fill_rect(img, p.x0, base, p.x1, base + 8, kWood);
  }
}

// Paints outside its placement: the curtains reach 40 pixels past either side, 20 above and 30
// below. They come after the glass, frame and sill because they overlap them.
void window(Image& img, const Placement& p, const RoomStyle& s) {
  fill_rect(img, p.x0 - 10, p.y0 - 10, p.x1 + 10, p.y1 + 10, Colour{236, 232, 220, 255});
  fill_gradient(img, p.x0, p.y0, p.x1, p.y1, Colour{120, 170, 226, 255},
                Colour{200, 226, 246, 255});
  soft_spot(img, p.x0 + (p.x1 - p.x0) * 0.3f, p.y0 + 40.0f, 60, 20, Colour{255, 255, 255, 200});
  soft_spot(img, p.x0 + (p.x1 - p.x0) * 0.7f, p.y0 + 70.0f, 50, 16, Colour{255, 255, 255, 180});
  fill_rect(img, (p.x0 + p.x1) / 2 - 5, p.y0, (p.x0 + p.x1) / 2 + 5, p.y1,
            Colour{236, 232, 220, 255});
  fill_rect(img, p.x0, (p.y0 + p.y1) / 2 - 5, p.x1, (p.y0 + p.y1) / 2 + 5,
            Colour{236, 232, 220, 255});
  fill_rect(img, p.x0 - 20, p.y1 + 10, p.x1 + 20, p.y1 + 22, Colour{210, 204, 190, 255});
  const Colour curtain = shade(s.wall_accent, -0.35f);
  fill_rect(img, p.x0 - 40, p.y0 - 20, p.x0 + 10, p.y1 + 30, curtain);
  fill_rect(img, p.x1 - 10, p.y0 - 20, p.x1 + 40, p.y1 + 30, curtain);
  for (int x = p.x0 - 34; x < p.x0 + 10; x += 12)
    fill_rect(img, x, p.y0 - 20, x + 3, p.y1 + 30, shade(curtain, -0.3f));
  for (int x = p.x1 - 4; x < p.x1 + 40; x += 12)
    fill_rect(img, x, p.y0 - 20, x + 3, p.y1 + 30, shade(curtain, -0.3f));
}

void picture(Image& img, const Placement& p) {
  fill_rect(img, p.x0 + 6, p.y0 + 8, p.x1 + 6, p.y1 + 8, kShadow);
  fill_rect(img, p.x0, p.y0, p.x1, p.y1, Colour{190, 150, 60, 255});
  fill_gradient(img, p.x0 + 12, p.y0 + 12, p.x1 - 12, p.y1 - 12, Colour{140, 190, 230, 255},
                Colour{230, 220, 190, 255});
  const float cx = (p.x0 + p.x1) / 2.0f, w = float(p.x1 - p.x0);
  soft_spot(img, cx + w * 0.2f, p.y0 + 40.0f, 22, 22, Colour{255, 230, 120, 255});
  // The hills are ellipses centred on the lower edge of a picture of their own, the size of the
  // canvas inside the frame. Drawn straight into the room, their lower halves would spill over the
  // frame and the wall.
  Image hill(p.x1 - p.x0 - 24, p.y1 - p.y0 - 24);
  fill_ellipse(hill, hill.width * 0.3f, float(hill.height), hill.width * 0.6f, hill.height * 0.45f,
               Colour{70, 130, 70, 255});
  fill_ellipse(hill, hill.width * 0.85f, float(hill.height), hill.width * 0.5f, hill.height * 0.3f,
               Colour{50, 110, 60, 255});
  draw_image(img, hill, p.x0 + 12, p.y0 + 12);
}

// Draws one piece from its placement in pixels, back layers first, with p.y1 as the row where
// standing pieces meet the floor. Of all the kinds, shelves alone take numbers from `rng`; another
// kind that did so would change the books of shelves placed after it.
void furniture(Image& img, const Placement& p, const RoomStyle& s, Rng& rng) {
  const int w = p.x1 - p.x0, h = p.y1 - p.y0;
  const float cx = (p.x0 + p.x1) / 2.0f;
  const Colour fabric = shade(s.wall_accent, -0.45f);
  switch (p.what) {
    case Furniture::window:
      window(img, p, s);
      break;
    case Furniture::door:
      fill_rect(img, p.x0 - 10, p.y0 - 10, p.x1 + 10, p.y1, shade(kWood, 0.2f));
      fill_rect(img, p.x0, p.y0, p.x1, p.y1, kWood);
      for (int k = 0; k < 2; ++k) {
        // Two rows of panels, each (h - 70) / 2 high. For h = 300 they run from 20 to 135 and from
        // 155 to 270 below the door's top.
        const int top = p.y0 + 20 + k * (h - 30) / 2, bottom = top + (h - 70) / 2;
        fill_rect(img, p.x0 + 20, top, p.x0 + w / 2 - 10, bottom, shade(kWood, -0.2f));
        fill_rect(img, p.x0 + w / 2 + 10, top, p.x1 - 20, bottom, shade(kWood, -0.2f));
      }
      fill_ellipse(img, p.x1 - 26.0f, p.y0 + h * 0.55f, 8, 8, Colour{220, 190, 80, 255});
      break;
    case Furniture::shelves:
      shelves(img, p, rng);
      break;
    case Furniture::picture:
      picture(img, p);
      break;
    case Furniture::clock: {
      const float r = w / 2.0f, cy = p.y0 + h / 2.0f;
      fill_ellipse(img, cx + 4, cy + 5, r, r, kShadow);
      fill_ellipse(img, cx, cy, r, r, kDarkWood);
      fill_ellipse(img, cx, cy, r - 6, r - 6, Colour{246, 240, 222, 255});
      // Twelve hour marks, 30 degrees apart, on a circle 13 pixels inside the rim.
      for (int k = 0; k < 12; ++k) {
        const float a = k * 3.14159f / 6;
        fill_ellipse(img, cx + std::cos(a) * (r - 13), cy + std::sin(a) * (r - 13), 2, 2,
                     kDarkWood);
      }
      draw_line(img, cx, cy, cx + r * 0.5f, cy - r * 0.2f, 4, Colour{30, 30, 30, 255});
      draw_line(img, cx, cy, cx - r * 0.1f, cy - r * 0.7f, 3, Colour{30, 30, 30, 255});
      break;
    }
    case Furniture::table:
      // The soft shadow goes down before the legs, so that they stand on it; the other standing
      // pieces that have one keep the same order.
      soft_spot(img, cx, float(p.y1), w * 0.6f, 22, Colour{0, 0, 0, 110});
      fill_rect(img, p.x0 + 16, p.y0 + 18, p.x0 + 30, p.y1, kDarkWood);
      fill_rect(img, p.x1 - 30, p.y0 + 18, p.x1 - 16, p.y1, kDarkWood);
      fill_rect(img, p.x0, p.y0, p.x1, p.y0 + 12, shade(kWood, 0.15f));
      fill_rect(img, p.x0, p.y0 + 12, p.x1, p.y0 + 24, kWood);
      break;
    case Furniture::sofa:
      soft_spot(img, cx, float(p.y1), w * 0.6f, 24, Colour{0, 0, 0, 110});
      fill_round_rect(img, p.x0 + 20, p.y0, p.x1 - 20, p.y0 + h / 2 + 10, 20, shade(fabric, -0.1f));
      fill_round_rect(img, p.x0 + 10, p.y0 + h / 2 - 10, p.x1 - 10, p.y1 - 12, 14, fabric);
      fill_round_rect(img, p.x0, p.y0 + h / 3, p.x0 + 40, p.y1 - 12, 16, shade(fabric, -0.2f));
      fill_round_rect(img, p.x1 - 40, p.y0 + h / 3, p.x1, p.y1 - 12, 16, shade(fabric, -0.2f));
      fill_rect(img, int(cx) - 2, p.y0 + h / 2, int(cx) + 2, p.y1 - 20, shade(fabric, -0.3f));
      break;
    case Furniture::cabinet: {
      soft_spot(img, cx, float(p.y1), w * 0.6f, 16, Colour{0, 0, 0, 90});
      fill_rect(img, p.x0, p.y0, p.x1, p.y1, kWood);
      // One drawer per 60 pixels of height, at least two. For h = 200 there are 3: the first front
      // runs from 8 to 64 and the next starts at 72, which leaves 8 pixels of wood between them.
      const int drawers = std::max(2, h / 60);
      for (int k = 0; k < drawers; ++k) {
        const int top = p.y0 + 8 + k * (h - 8) / drawers,
                  bottom = p.y0 + (k + 1) * (h - 8) / drawers;
        fill_rect(img, p.x0 + 8, top, p.x1 - 8, bottom, shade(kWood, 0.12f));
        fill_rect(img, int(cx) - 14, (top + bottom) / 2 - 3, int(cx) + 14, (top + bottom) / 2 + 3,
                  kDarkWood);
      }
      break;
    }
    case Furniture::counter:
      soft_spot(img, cx, float(p.y1), w * 0.6f, 20, Colour{0, 0, 0, 90});
      fill_rect(img, p.x0, p.y0 + 16, p.x1, p.y1, shade(s.wall_accent, -0.3f));
      // Doors are 100 wide at a spacing of 116, and one that would not fit whole before p.x1 is
      // left out.
      for (int x = p.x0 + 10; x + 100 < p.x1; x += 116) {
        fill_rect(img, x, p.y0 + 30, x + 100, p.y1 - 10, shade(s.wall_accent, -0.15f));
        fill_rect(img, x + 44, p.y0 + 44, x + 56, p.y0 + 50, Colour{220, 220, 220, 255});
      }
      fill_rect(img, p.x0, p.y0, p.x1, p.y0 + 18, Colour{220, 214, 204, 255});
      break;
    case Furniture::lamp: {
      // The glow comes first and reaches well beyond the lamp's own placement, so it also
      // brightens pieces drawn earlier around it.
      soft_spot(img, cx, p.y0 + 30.0f, 200, 200, Colour{255, 230, 160, 70});
      fill_ellipse(img, cx, float(p.y1 - 6), w * 0.45f, 8, kDarkWood);
      fill_rect(img, int(cx) - 3, p.y0 + 50, int(cx) + 3, p.y1 - 6, kDarkWood);
      const float shade_pts[] = {cx - w * 0.3f,  float(p.y0),  cx + w * 0.3f,  float(p.y0),
                                 cx + w * 0.55f, p.y0 + 60.0f, cx - w * 0.55f, p.y0 + 60.0f};
      fill_polygon(img, shade_pts, 4, Colour{250, 220, 150, 255});
      break;
    }
    case Furniture::rug:
      fill_ellipse(img, cx, (p.y0 + p.y1) / 2.0f, w / 2.0f, h / 2.0f, shade(s.wall_accent, -0.5f));
      fill_ellipse(img, cx, (p.y0 + p.y1) / 2.0f, w / 2.0f - 14, h / 2.0f - 8,
                   shade(s.wall_accent, -0.2f));
      fill_ellipse(img, cx, (p.y0 + p.y1) / 2.0f, w / 4.0f, h / 4.0f, shade(s.wall_accent, -0.5f));
      break;
    case Furniture::bed:
      soft_spot(img, cx, float(p.y1), w * 0.6f, 26, Colour{0, 0, 0, 110});
      fill_rect(img, p.x0, p.y0, p.x0 + 30, p.y1, kDarkWood);
      fill_round_rect(img, p.x0 + 20, p.y0 + h / 3, p.x1, p.y1 - 16, 12,
                      Colour{240, 238, 230, 255});
      // The blanket starts 120 pixels in, past the pillow's right edge at 110, so the sheet shows
      // between them.
      fill_round_rect(img, p.x0 + 120, p.y0 + h / 3 + 10, p.x1, p.y1 - 16, 12, fabric);
      fill_round_rect(img, p.x0 + 36, p.y0 + h / 3 - 10, p.x0 + 110, p.y0 + h / 3 + 36, 14,
                      Colour{252, 252, 250, 255});
      fill_rect(img, p.x0 + 20, p.y1 - 20, p.x1, p.y1, kWood);
      break;
    case Furniture::mirror:
      fill_ellipse(img, cx + 5, p.y0 + h / 2.0f + 6, w / 2.0f, h / 2.0f, kShadow);
      fill_ellipse(img, cx, p.y0 + h / 2.0f, w / 2.0f, h / 2.0f, Colour{190, 150, 60, 255});
      fill_ellipse(img, cx, p.y0 + h / 2.0f, w / 2.0f - 10, h / 2.0f - 10,
                   Colour{200, 220, 230, 255});
      draw_line(img, cx - w * 0.2f, p.y0 + h * 0.6f, cx + w * 0.1f, p.y0 + h * 0.25f, 8,
                Colour{255, 255, 255, 140});
      break;
    case Furniture::bench:
      soft_spot(img, cx, float(p.y1), w * 0.6f, 20, Colour{0, 0, 0, 100});
      fill_rect(img, p.x0 + 14, p.y0 + 14, p.x0 + 28, p.y1, kDarkWood);
      fill_rect(img, p.x1 - 28, p.y0 + 14, p.x1 - 14, p.y1, kDarkWood);
      fill_rect(img, p.x0 + 14, p.y1 - 40, p.x1 - 14, p.y1 - 30, kDarkWood);
      fill_rect(img, p.x0, p.y0, p.x1, p.y0 + 16, kWood);
      break;
  }
}

// Daylight from each window falling onto the floor.
void window_light(Image& img, const Placement& p) {
  // The window's sides are taken as points on the floor's back edge and followed by floor_x to row
  // 700, then moved 60 to the right, so the beam widens as it comes forward and falls at a slant.
  const float beam[] = {float(p.x0),
                        float(p.y1),
                        float(p.x1),
                        float(p.y1),
                        floor_x(float(p.x1), 700) + 60,
                        700,
                        floor_x(float(p.x0), 700) + 60,
                        700};
  fill_polygon(img, beam, 4, Colour{255, 250, 220, 34});
}

// A look-alike for each thing a room may hide.
const std::map<std::string, const char*>& look_alikes() {
  // Keys are compared byte for byte, so an emoji with a variation selector and the same one
  // without it are different keys. The table is one-way: 🥊 gives 🧤, while 🧤 gives 🧦.
  static const std::map<std::string, const char*> table{{"🔑", "🗝️"},
                                                        {"👓", "🕶️"},
                                                        {"🧦", "🧤"},
                                                        {"🕯️", "🪔"},
                                                        {"🐾", "👣"},
                                                        {"🥄", "🍴"},
                                                        {"🧂", "🥫"},
                                                        {"🍋", "🍊"},
                                                        {"🔪", "🗡️"},
                                                        {"🍷", "🥂"},
                                                        {"🖋️", "🖊️"},
                                                        {"📎", "🧷"},
                                                        {"🕰️", "⏰"},
                                                        {"🔖", "🏷️"},
                                                        {"✉️", "📨"},
                                                        {"✂️", "🪒"},
                                                        {"📌", "📍"},
                                                        {"💼", "👜"},
                                                        {"🗂️", "📁"},
                                                        {"📇", "🗃️"},
                                                        {"🏷️", "🔖"},
                                                        {"🧾", "📃"},
                                                        {"🪙", "🥇"},
                                                        {"🕶️", "👓"},
                                                        {"🛍️", "👜"},
                                                        {"🧸", "🪆"},
                                                        {"⏰", "🕰️"},
                                                        {"👠", "👡"},
                                                        {"🧴", "🍼"},
                                                        {"🪞", "🖼️"},
                                                        {"🪡", "🧷"},
                                                        {"🎩", "👒"},
                                                        {"🧤", "🧦"},
                                                        {"👔", "👕"},
                                                        {"🧥", "🥼"},
                                                        {"🔧", "🪛"},
                                                        {"🔦", "🕯️"},
                                                        {"🪛", "🔧"},
                                                        {"🛞", "⚙️"},
                                                        {"🔫", "💧"},
                                                        {"🛎️", "🔔"},
                                                        {"🧳", "💼"},
                                                        {"🗝️", "🔑"},
                                                        {"🧼", "🧽"},
                                                        {"💾", "💿"},
                                                        {"💅", "💄"},
                                                        {"🪥", "🪒"},
                                                        {"🧽", "🧼"},
                                                        {"🪮", "🪒"},
                                                        {"🧺", "🪣"},
                                                        {"👕", "👔"},
                                                        {"🧷", "📎"},
                                                        {"🪣", "🧺"},
                                                        {"🧣", "🧤"},
                                                        {"🪴", "🌵"},
                                                        {"🐌", "🐚"},
                                                        {"🌷", "🌹"},
                                                        {"🪓", "🔨"},
                                                        {"👣", "🐾"},
                                                        {"📚", "📕"},
                                                        {"🪶", "🖋️"},
                                                        {"🗺️", "📜"},
                                                        {"⌛", "⏳"},
                                                        {"💧", "💦"},
                                                        {"🎨", "🎭"},
                                                        {"🖌️", "🖍️"},
                                                        {"🏺", "⚱️"},
                                                        {"🗿", "🪨"},
                                                        {"🖼️", "🪞"},
                                                        {"🎲", "🀄"},
                                                        {"♟️", "🎳"},
                                                        {"🍾", "🍷"},
                                                        {"📜", "🗞️"},
                                                        {"📞", "☎️"},
                                                        {"🖊️", "✏️"},
                                                        {"🧮", "🎹"},
                                                        {"📅", "📆"},
                                                        {"📱", "📟"},
                                                        {"💍", "🔗"},
                                                        {"👑", "🏆"},
                                                        {"📿", "🧿"},
                                                        {"⌚", "⏱️"},
                                                        {"💎", "💠"},
                                                        {"🏀", "⚽"},
                                                        {"🏓", "🏸"},
                                                        {"🥊", "🧤"},
                                                        {"🧢", "👒"},
                                                        {"👟", "🥾"},
                                                        {"💊", "🍬"},
                                                        {"🩹", "🎫"},
                                                        {"🌡️", "💉"},
                                                        {"🦷", "🦴"},
                                                        {"🦴", "🍗"},
                                                        {"🗡️", "🔪"},
                                                        {"🎞️", "📽️"}};
  return table;
}

// The emoji of target k (0..3 the objects, 4 the evidence) of case `number`.
std::string target_emoji(int number, int k) {
  const CaseArt& art = case_art(number);
  return k < 4 ? art.objects[k].emoji : art.evidence.emoji;
}

// Uses the same slots as target_emoji, so a place and the thing that lies there are found by the
// same k.
engine::Point target_point(int number, int k) {
  const CaseContent& c = case_content(number);
  return k < 4 ? c.clue_points[k] : c.evidence_point;
}

// The top left pixel of target k's item box in its room.
std::pair<int, int> box_corner(int number, int k) {
  // A side of 64 around the design point (300, 200) gives column 300 - 32 = 268 and row 768 - 200
  // - 32 = 536. The corner may be negative for a point near an edge. target, room_picture and
  // item_file all take it from here, which keeps the covers in room and item at the same pixels.
  const engine::Point at = target_point(number, k);
  const float side = item_side(number);
  return {int(std::lround(at.x - side / 2)), int(std::lround(kH - at.y - side / 2))};
}

// `src` turned by `degrees` (clockwise on screen) on a canvas that holds it, bilinear with
// premultiplied alpha.
Image rotated(const Image& src, float degrees) {
  const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  // The canvas is the bounding box of the turned picture plus 2 pixels. A 40 x 20 picture turned
  // 30 degrees needs 44.6 x 37.3 and gets 47 x 40.
  const int w = int(std::ceil(std::fabs(src.width * c) + std::fabs(src.height * s))) + 2;
  const int h = int(std::ceil(std::fabs(src.width * s) + std::fabs(src.height * c))) + 2;
  Image out(w, h);
  const float scx = src.width / 2.0f, scy = src.height / 2.0f, ocx = w / 2.0f, ocy = h / 2.0f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = x + 0.5f - ocx, dy = y + 0.5f - ocy;
      // Works backward: each pixel of the result is turned back by the angle to its place in the
      // source, so no holes appear. The halves move between pixel corners and pixel centres.
      const float sx = c * dx + s * dy + scx - 0.5f, sy = -s * dx + c * dy + scy - 0.5f;
      const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
      const float fx = sx - x0, fy = sy - y0;
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const int px = x0 + (k & 1), py = y0 + (k >> 1);
        // A neighbour outside the source adds nothing and so counts as clear, which softens the
        // turned edges.
        if (px < 0 || py < 0 || px >= src.width || py >= src.height) continue;
        const float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        const Colour q = src.at(px, py);
        // Colours are weighted by their alpha, so that the hidden colour of clear pixels does not
        // bleed into the edge; dividing by acc[3] below undoes the weighting.
        const float al = q.a / 255.0f * wgt;
        acc[0] += q.r * al;
        acc[1] += q.g * al;
        acc[2] += q.b * al;
        acc[3] += al;
      }
      // Almost clear pixels are left as the new canvas has them, which also avoids a division by
      // nearly zero.
      if (acc[3] <= 0.002f) continue;
      out.set(x, y,
              Colour{std::uint8_t(std::lround(std::min(255.0f, acc[0] / acc[3]))),
                     std::uint8_t(std::lround(std::min(255.0f, acc[1] / acc[3]))),
                     std::uint8_t(std::lround(std::min(255.0f, acc[2] / acc[3]))),
                     std::uint8_t(std::lround(std::min(1.0f, acc[3]) * 255))});
    }
  }
  return out;
}

// The mean colour of the pixels of `img` in columns [x0, x1) and rows [y0, y1) inside it.
Colour mean_colour(const Image& img, int x0, int y0, int x1, int y1) {
  // Alpha is not weighed in, so callers must pass an area that is painted throughout. A range that
  // misses the picture gives a default Colour.
  double r = 0, g = 0, b = 0;
  long n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
      const Colour c = img.at(x, y);
      r += c.r;
      g += c.g;
      b += c.b;
      ++n;
    }
  }
  if (n == 0) return {};
  return {std::uint8_t(r / n), std::uint8_t(g / n), std::uint8_t(b / n), 255};
}

// Straight-line distance in red, green and blue, from 0 to about 441; alpha is ignored.
float distance(Colour a, Colour b) {
  const float dr = float(a.r) - b.r, dg = float(a.g) - b.g, db = float(a.b) - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// `src` with its colours mixed toward `toward` by t.
Image tinted(const Image& src, Colour toward, float t) {
  // The alpha bytes stay as they are, so ink finds the same shape before and after tinting.
  Image out = src;
  for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
    const Colour m = mix(Colour{out.rgba[i], out.rgba[i + 1], out.rgba[i + 2], 255}, toward, t);
    out.rgba[i] = m.r;
    out.rgba[i + 1] = m.g;
    out.rgba[i + 2] = m.b;
  }
  return out;
}

// The opaque part of a picture: pixels with alpha of at least a half.
bool ink(const Image& img, int x, int y) {
  // Does not check its position: x and y must lie inside the picture.
  return img.rgba[(std::size_t(y) * img.width + x) * 4 + 3] >= 128;
}

// A piece of the room over the lower part of the thing in `t` (x0, y0, x1, y1 in the item's
// box of `side`), reaching up to row `top`: a stack of books (kind 0) or a cardboard box.
Image cover_layer(int kind, int side, const int t[4], int top, Rng rng) {
  // `rng` comes by value, and the numbers drawn do not depend on `top`. A caller can pass the same
  // generator with different tops and get the same stack at different heights.
  Image img(side, side);
  const int x0 = std::max(0, t[0] - 6), x1 = std::min(side, t[2] + 6);
  if (kind == 0) {
    const int books = 2 + rng.range(0, 1);
    // The books share the rows from `top` to the foot of the box: with side 64, top 34 and two
    // books, they take rows 34 to 49 and 49 to 64. Each is shifted by up to 4 pixels and cut at
    // the box's sides.
    const float h = float(side - top) / books;
    for (int b = 0; b < books; ++b) {
      const int y0 = top + int(b * h), y1 = top + int((b + 1) * h);
      const int shift = rng.range(-4, 4);
      const Colour c{std::uint8_t(rng.range(70, 190)), std::uint8_t(rng.range(40, 140)),
                     std::uint8_t(rng.range(40, 120)), 255};
      fill_rect(img, std::max(0, x0 + shift), y0, std::min(side, x1 + shift), y1, c);
      fill_rect(img, std::max(0, x0 + shift), y0, std::min(side, x1 + shift), y0 + 2,
                shade(c, 0.35f));
      fill_rect(img, std::max(0, x0 + shift + 3), y0 + (y1 - y0) / 2, std::max(0, x0 + shift + 5),
                y1 - 1, shade(c, 0.5f));
    }
  } else {
    const Colour card{184, 140, 90, 255};
    fill_rect(img, x0, top, x1, side, shade(card, -0.3f));
    fill_rect(img, x0 + 2, top + 2, x1 - 2, side, card);
    fill_rect(img, x0 + 2, top + 2, x1 - 2, top + 5, shade(card, 0.3f));
    fill_rect(img, (x0 + x1) / 2 - 3, top + 2, (x0 + x1) / 2 + 3, side, Colour{210, 190, 140, 255});
  }
  // Nothing but opaque pixels, so that the room and the item show the same cover.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i] >= 128 ? 255 : 0;
  return img;
}

// A wall shelf under columns [x0, x1), its top at row `top`.
void plank(Image& img, int x0, int x1, int top) {
  fill_rect(img, x0 + 2, top + 6, x1 + 2, top + 9, Colour{0, 0, 0, 70});
  fill_rect(img, x0, top, x1, top + 6, kWood);
  fill_rect(img, x0, top, x1, top + 2, shade(kWood, 0.3f));
  fill_rect(img, x0, top + 5, x1, top + 6, kDarkWood);
}

// The room without its targets' shelves and covers or its decoys, kept per case.
const Image& room_base(int number);

}  // namespace

const char* look_alike(const std::string& emoji) {
  // The pointer returned is to a string literal, so it stays valid for the whole run.
  const auto& table = look_alikes();
  const auto it = table.find(emoji);
  return it == table.end() ? nullptr : it->second;
}

Hiding hiding(int number, int k) {
  // The seed holds the room's name and the slot but not the emoji, so giving the slot another
  // thing leaves its hiding unchanged.
  Rng rng(case_content(number).bg + " hiding " + std::to_string(k));
  // The five slots take the five roles once each, turned by the case number, so a room has two
  // small targets, two covered ones and one strongly tinted. For case 7, slots 0 and 1 are
  // covered, slot 2 is tinted, and slots 3 and 4 are small.
  const int role = (k + number) % 5;
  const float turn = rng.range(0, 1) ? 1.0f : -1.0f;
  if (role < 2) return {0.42f, turn * rng.uniform(3, 8), 0.2f, false};
  if (role < 4) return {0.8f, turn * rng.uniform(8, 22), 0.15f, true};
  return {0.66f, turn * rng.uniform(15, 35), 0.45f, false};
}

Target target(int number, int k, Painters& painters) {
  // Works in steps that build on each other: fit the turned thing into its box, choose a cover,
  // colour what the cover leaves visible, then stack the layers and cut them to the screen. The
  // colour test needs the cover, so the cover must come first.
  const int side = int(item_side(number));
  const auto [bx, by] = box_corner(number, k);
  const Hiding h = hiding(number, k);
  Rng rng(case_content(number).bg + " target " + std::to_string(k));

  // No larger than the part of its box on the screen and above the bar.
  const int room_w = std::min(side, kW - 2 - bx) - std::max(0, 2 - bx);
  // For a box of 64 with its top at row 610, 664 - 2 - 610 = 52 rows are left above the bar, so
  // the turned thing may be at most 52 high.
  const int room_h = std::min(side - 2, kBarRow - 2 - by) - std::max(0, 2 - by);
  Image thing;
  // Turning enlarges the picture, so the size is found by trying: 8% smaller each time until it
  // fits. If nothing fits by size 8, the last try is kept, and the clamps and the wipe at the end
  // deal with what sticks out.
  for (float size = side * h.scale; size >= 8; size *= 0.92f) {
    thing = rotated(painters.emoji.fitted(target_emoji(number, k), int(size)), h.angle);
    if (thing.width <= room_w && thing.height <= room_h) break;
  }
  // Resting at the foot of the box, kept inside the screen and above the item bar.
  const int w = std::min(thing.width, side), th = std::min(thing.height, side);
  // A random shift sideways by at most a quarter of the free width, so that things do not all sit
  // in the middle of their boxes.
  int x = (side - w) / 2 + rng.range(-(side - w) / 4, (side - w) / 4);
  int y = side - 2 - th;
  const int x_lo = std::max(0, 2 - bx), y_lo = std::max(0, 2 - by);
  // The inner std::max keeps the upper bound from falling below the lower one, since std::clamp is
  // undefined for crossed bounds.
  x = std::clamp(x, x_lo, std::max(x_lo, std::min(side - w, kW - 2 - bx - w)));
  y = std::clamp(y, y_lo, std::max(y_lo, std::min(side - th, kBarRow - 2 - by - th)));
  Target out{Image(side, side), Image(side, side), Image(side, side)};
  // w and th were capped at the box's side. Where the thing is larger, half the excess is taken
  // off the position, so that it is cut evenly on both sides.
  draw_image(out.thing, thing, x - (thing.width - w) / 2, y - (thing.height - th) / 2);

  if (h.covered) {
    // Starts as an inside-out box that the first opaque pixel sets right. The right and lower
    // bounds are exclusive, hence the + 1 below.
    int t[4] = {side, side, 0, 0};
    long total = 0;
    for (int yy = 0; yy < side; ++yy) {
      for (int xx = 0; xx < side; ++xx) {
        if (!ink(out.thing, xx, yy)) continue;
        t[0] = std::min(t[0], xx), t[1] = std::min(t[1], yy);
        t[2] = std::max(t[2], xx + 1), t[3] = std::max(t[3], yy + 1);
        ++total;
      }
    }
    // Books on a wall shelf; on the floor, books or a cardboard box.
    const int kind = by + side < kFloorTop ? 0 : rng.range(0, 1);
    // A copy of the generator at this point goes into every try, so the tries differ in height and
    // not in their colours or shifts.
    const Rng shapes = rng;
    long best = -1;
    // Raises the cover from a tenth of the thing's height toward nine tenths and keeps the best
    // try. A thing without opaque pixels gets no cover, and neither does one whose first try
    // already hides more than 45%.
    for (float f = 0.1f; f < 0.9f && total > 0; f += 0.02f) {
      Image cover = cover_layer(kind, side, t, t[3] - int(f * (t[3] - t[1])), shapes);
      long hidden = 0;
      for (int yy = 0; yy < side; ++yy) {
        for (int xx = 0; xx < side; ++xx) hidden += ink(out.thing, xx, yy) && ink(cover, xx, yy);
      }
      // Closest to a third of the thing hidden, and never more than 45%.
      if (hidden * 100 > total * 45) break;
      // Compares in whole numbers, with both sides multiplied by 3. Of 900 opaque pixels, hiding
      // 290 is off by |870 - 900| = 30 and beats 320, which is off by 60. On a tie the lower cover
      // stays.
      if (best < 0 || std::labs(hidden * 3 - total) < std::labs(best * 3 - total)) {
        best = hidden;
        out.cover = std::move(cover);
      }
    }
  }

  // Colours toward the room's behind it (with the cover), never so close that it matches.
  Image behind_img(side, side);
  // Draws the room shifted so that the box's corner lands at (0, 0). It has to be room_base:
  // room_picture calls target itself and would recurse without end.
  draw_image(behind_img, room_base(number), -bx, -by);
  draw_image(behind_img, out.cover, 0, 0);
  // The area is cut to the part of the box on the screen, because the rest of behind_img holds no
  // room and would falsify the mean.
  const Colour behind = mean_colour(behind_img, std::max(0, -bx), std::max(0, -by),
                                    std::min(side, kW - bx), std::min(side, kH - by));
  auto ink_mean = [&](const Image& img) {
    double r = 0, g = 0, b = 0;
    long n = 0;
    for (int yy = 0; yy < side; ++yy) {
      for (int xx = 0; xx < side; ++xx) {
        // Pixels under the cover do not count, as the player cannot see them. If nothing is left,
        // the result is `behind` itself, whose distance of 0 lets both loops below run to their
        // ends.
        if (!ink(img, xx, yy) || ink(out.cover, xx, yy)) continue;
        const Colour c = img.at(xx, yy);
        r += c.r, g += c.g, b += c.b, ++n;
      }
    }
    return n == 0 ? behind : Colour{std::uint8_t(r / n), std::uint8_t(g / n), std::uint8_t(b / n)};
  };
  // Every try starts again from these colours; tinting the result of the try before would add the
  // tints up.
  const Image plain = out.thing;
  bool apart = false;
  // Starts with the tint that hiding asked for and weakens it by 0.05 until the visible part's
  // mean is at least 56 from the room's. A tint of 0.45 that is too close is followed by 0.40,
  // then 0.35.
  for (float t = h.tint; t > 0.001f && !apart; t -= 0.05f) {
    out.thing = tinted(plain, behind, t);
    apart = distance(ink_mean(out.thing), behind) >= 56;
  }
  // Where even its own colours are close to the room's, lighter or darker than the room.
  const int lum = (behind.r * 299 + behind.g * 587 + behind.b * 114) / 1000;
  // The first try has amount 0, the thing's plain colours. If even the strongest shade stays too
  // close, that last try is kept.
  for (float amount = 0; !apart && amount < 0.75f; amount += 0.05f) {
    out.thing = plain;
    for (std::size_t i = 0; i < out.thing.rgba.size(); i += 4) {
      const Colour c =
          shade(Colour{out.thing.rgba[i], out.thing.rgba[i + 1], out.thing.rgba[i + 2]},
                lum < 128 ? amount : -amount);
      out.thing.rgba[i] = c.r, out.thing.rgba[i + 1] = c.g, out.thing.rgba[i + 2] = c.b;
    }
    apart = distance(ink_mean(out.thing), behind) >= 56;
  }

  // Shadow, thing, cover, from back to front. With the cover last, its opaque pixels are the
  // picture's colour at their place, and item_file relies on that.
  soft_spot(out.picture, x + w / 2.0f, y + th - 1.0f, w * 0.42f, 3.5f, Colour{0, 0, 0, 90});
  draw_image(out.picture, out.thing, 0, 0);
  draw_image(out.picture, out.cover, 0, 0);
  // Nothing of the item's picture off the screen or on the item bar.
  for (Image* layer : {&out.thing, &out.cover, &out.picture}) {
    for (int yy = 0; yy < side; ++yy) {
      for (int xx = 0; xx < side; ++xx) {
        // Turns a pixel of the box into one of the screen. All three layers are cleared alike, so
        // that the cover drawn by the room matches the one in the item's picture.
        const int col = bx + xx, row = by + yy;
        if (col < 0 || col >= kW || row < 0 || row >= kBarRow)
          layer->set(xx, yy, Colour{0, 0, 0, 0});
      }
    }
  }
  return out;
}

// First claims boxes, then decides what lies in them. The places are drawn from seeds made of the
// room's name before any emoji is looked at, so reading an emoji earlier could make the layout
// depend on the case's things.
std::vector<Decoy> room_decoys(int number) {
  const CaseContent& c = case_content(number);
  const CaseArt& art = case_art(number);
  const float side = item_side(number);
  std::vector<engine::Rect> taken;
  // With a side of 64 this is 42, so each item blocks a square of 84 around its point. The badge
  // blocks one too, although it is not among the five targets.
  const float keep = side / 2 + kItemMargin;
  for (const engine::Point& p : c.clue_points)
    taken.push_back({{p.x - keep, p.y - keep}, {2 * keep, 2 * keep}});
  for (engine::Point p : {c.evidence_point, c.badge_point}) {
    taken.push_back({{p.x - keep, p.y - keep}, {2 * keep, 2 * keep}});
  }
  // Entries before this index are items, which carry their margin already; later ones are decoys,
  // which need the spacing added in fits.
  const int items = int(taken.size());
  // A box, if it is inside the room above the bar and clear of the items and other boxes.
  auto fits = [&](float x, float y, float s) {
    // x and y are the lower left corner in design space, so the bar is a lower bound on y.
    if (x < 6 || x > kW - 6 - s || y < kBarTop || y > kH - 6 - s) return false;
    const engine::Rect box{{x, y}, {s, s}};
    const engine::Rect spaced{{x - 4, y - 4}, {s + 8, s + 8}};
    for (int k = 0; k < int(taken.size()); ++k) {
      if ((k < items ? box : spaced).intersects(taken[k])) return false;
    }
    // A true answer also claims the box, so fits must be called once per place, and its answer
    // used.
    taken.push_back(box);
    return true;
  };
  // How each decoy lies, from its own numbers: turned and tinted over the targets' range,
  // one in five partly covered.
  auto lay = [&](Rng& rng, const engine::Rect& box) {
    Decoy d{"", box};
    d.angle = (rng.range(0, 1) ? 1.0f : -1.0f) * rng.uniform(2, 30);
    d.tint = rng.uniform(0.0f, 0.45f);
    d.covered = rng.range(0, 4) == 0;
    return d;
  };
  // Its size: two in three large, then a few middling and the rest small, placed in that
  // order so that the small ones fill what the large leave.
  auto size = [&](Rng& rng, int k) {
    // Of the 36 decoys, k 0 to 23 are large, 24 to 27 middling and 28 to 35 small. At a side of 64
    // the large ones come out at 57 to 71 pixels.
    const float share = k < kDecoys * 2 / 3   ? rng.uniform(0.9f, 1.12f)
                        : k < kDecoys * 7 / 9 ? rng.uniform(0.6f, 0.78f)
                                              : rng.uniform(0.26f, 0.5f);
    // Whole sizes, so that draw_decoy loses nothing when it turns the box's side into an int.
    return std::clamp(std::floor(side * share), 16.0f, 76.0f);
  };

  // A place near each target for its look-alike, whatever the target is.
  std::array<std::optional<Decoy>, 5> near;
  for (int k = 0; k < 5; ++k) {
    // Each slot has a generator of its own, so the number of failed attempts for one does not
    // change the numbers drawn for the next.
    Rng rng(c.bg + " look-alike " + std::to_string(k));
    const engine::Point at = target_point(number, k);
    for (int attempt = 0; attempt < 300; ++attempt) {
      const float s = std::clamp(std::floor(side * rng.uniform(0.8f, 1.1f)), 30.0f, 76.0f);
      // The distance is between centres. With side 64 and a look-alike of 60 it runs from 94 to
      // 170, near the target but outside its box. After 300 failures the slot goes without.
      const float a = rng.uniform(0, 6.2832f), d = rng.uniform(side + s / 2, 170);
      const float x = at.x + d * std::cos(a) - s / 2, y = at.y + d * std::sin(a) - s / 2;
      if (fits(x, y, s)) {
        near[std::size_t(k)] = lay(rng, {{x, y}, {s, s}});
        break;
      }
    }
  }
  // The other places, and the things that lie there: the pool in an order of its own, each
  // of the case's things in it replaced by one from beyond the places' count.
  Rng rng(c.bg + " decoys");
  std::vector<Decoy> places;
  for (int k = 0; k < kDecoys; ++k) {
    // A new size is drawn with every attempt. A decoy that finds no place in 150 attempts is
    // dropped, so a crowded room can have fewer than kDecoys.
    for (int attempt = 0; attempt < 150; ++attempt) {
      const float s = size(rng, k);
      const float x = rng.uniform(6, kW - 6 - s), y = rng.uniform(kBarTop, kH - 6 - s);
      if (fits(x, y, s)) {
        places.push_back(lay(rng, {{x, y}, {s, s}}));
        break;
      }
    }
  }
  std::set<std::string> own{art.evidence.emoji};
  for (const Thing& o : art.objects) own.insert(o.emoji);
  std::set<std::string> used;
  std::vector<Decoy> decoys;
  for (int k = 0; k < 5; ++k) {
    const char* like = look_alike(target_emoji(number, k));
    // A look-alike that is itself one of the case's things would be a false target, so it is left
    // out. In a case with both 🔑 and 🗝️, neither gets one. Two targets with the same look-alike
    // share a single decoy, and the second place stays empty.
    if (!near[std::size_t(k)] || !like || own.count(like) || used.count(like)) continue;
    near[std::size_t(k)]->emoji = like;
    decoys.push_back(*near[std::size_t(k)]);
    used.insert(like);
  }
  std::vector<const Thing*> pool;
  for (const Thing& t : decoy_pool()) pool.push_back(&t);
  Rng order("decoy order " + std::to_string(number));
  // A Fisher-Yates shuffle of the pointers; its seed is the case number alone.
  for (std::size_t i = pool.size(); i > 1; --i) std::swap(pool[i - 1], pool[order.next() % i]);
  // Replacements come from beyond the places' count, so the other places keep their things. With
  // 30 places and pool[4] taken by the case, place 4 gets the first free entry from pool[30] on,
  // while place 5 still looks at pool[5].
  std::size_t spare = places.size();
  auto free = [&](const Thing* t) { return !own.count(t->emoji) && !used.count(t->emoji); };
  for (std::size_t i = 0; i < places.size() && i < pool.size(); ++i) {
    const Thing* t = pool[i];
    if (!free(t)) {
      while (spare < pool.size() && !free(pool[spare])) ++spare;
      // With no spare left, this place stays empty, but the loop goes on, as later places may have
      // a free thing of their own.
      if (spare >= pool.size()) continue;
      t = pool[spare++];
    }
    places[i].emoji = t->emoji;
    used.insert(t->emoji);
    decoys.push_back(places[i]);
  }
  return decoys;
}

void draw_thing(Image& img, EmojiPainter& emoji, const std::string& what, float cx, float cy,
                int side) {
  // The shadow goes first, under the emoji. For side 100 it is centred 38 below cy, and the emoji,
  // 86 high and raised by 3, ends at about 40 below, so the two meet at the foot.
  soft_spot(img, cx, cy + side * 0.38f, side * 0.38f, side * 0.09f, Colour{0, 0, 0, 110});
  emoji.draw(img, what, cx, cy - side * 0.03f, int(side * 0.86f));
}

namespace {

// A decoy as the room shows it, inside its box: its thing turned and tinted toward the room
// behind it, resting at the foot of the box on its shadow, and over some a stack of books or
// a box hiding the lower part.
void draw_decoy(Image& img, const Image& base, EmojiPainter& emoji, const Decoy& d) {
  const int s = int(d.box.size.width);
  // The top comes from max_y because design space counts upward. A box at y 200.6 with side 50
  // gives row 768 - 250 = 518 and a foot at 568, the row where room_picture puts the shelf.
  const int x0 = int(d.box.origin.x), y0 = kH - int(d.box.max_y());
  Image thing;
  for (float size = s * 0.86f; size >= 8; size *= 0.92f) {
    thing = rotated(emoji.fitted(d.emoji, int(size)), d.angle);
    if (thing.width <= s && thing.height <= s - 2) break;
  }
  // The mean is taken from the bare room and not from `img`, so a decoy's tint does not depend on
  // what has been drawn before it.
  thing = tinted(thing, mean_colour(base, x0, y0, x0 + s, y0 + s), d.tint);
  // Shadow, thing and cover go into a layer the size of the box first, which cuts off anything
  // that would reach into a neighbour's.
  Image layer(s, s);
  const int tx = (s - thing.width) / 2, ty = std::max(0, s - 2 - thing.height);
  soft_spot(layer, s / 2.0f, ty + thing.height - 2.0f, thing.width * 0.42f, 3.5f,
            Colour{0, 0, 0, 90});
  draw_image(layer, thing, tx, ty);
  if (d.covered) {
    int t[4] = {s, s, 0, 0};  // the thing's opaque box in the layer
    for (int y = 0; y < thing.height; ++y) {
      for (int x = 0; x < thing.width; ++x) {
        if (!ink(thing, x, y)) continue;
        t[0] = std::min(t[0], x + tx), t[1] = std::min(t[1], y + ty);
        t[2] = std::max(t[2], x + tx + 1), t[3] = std::max(t[3], y + ty + 1);
      }
    }
    // False when the thing has no opaque pixel and the box is still inside out; there is nothing
    // to cover then.
    if (t[2] > t[0]) {
      Rng rng(d.emoji + " cover");
      // Books where the box ends above the floor, on its wall shelf; on the floor, books or a
      // cardboard box, as for the targets. The cover reaches two fifths up the thing: for rows 10
      // to 50 it starts at 50 - 16 = 34.
      const int kind = y0 + s < kFloorTop ? 0 : rng.range(0, 1);
      draw_image(layer, cover_layer(kind, s, t, t[3] - (t[3] - t[1]) * 2 / 5, rng), 0, 0);
    }
  }
  draw_image(img, layer, x0, y0);
}

// Case `number`'s room style. Cases that share a kind of room get their own wall colours, and
// every second one sees the room from the other side.
RoomStyle style_of(int number, bool& mirror) {
  const RoomStyle& base = *case_art(number).room;
  int earlier = 0;
  // Compares addresses, so cases share a room when they point to the same RoomStyle object, not
  // when two styles hold equal values.
  for (int k = 1; k < number; ++k) earlier += case_art(k).room == &base;
  RoomStyle s = base;
  static const Colour kTints[] = {{150, 170, 196, 255}, {150, 186, 140, 255}, {200, 160, 120, 255}};
  // The first case with a room keeps its colours and its side. The second gets the first tint and
  // is mirrored, the third the second tint unmirrored, and so on; the fifth has the first tint
  // again, but unmirrored. Curtains, fabric and rugs follow, as they derive from wall_accent.
  if (earlier > 0) {
    const Colour tint = kTints[(earlier - 1) % 3];
    s.wall = mix(s.wall, tint, 0.55f);
    s.wall_accent = mix(s.wall_accent, tint, 0.45f);
  }
  mirror = earlier % 2 == 1;
  return s;
}

Image draw_room_base(int number) {
  bool mirror = false;
  const RoomStyle s = style_of(number, mirror);
  // One generator serves the wall, the floor and the furniture in turn, so the order of these
  // calls is part of how the room looks.
  Rng rng(case_content(number).bg);
  Image img(kW, kH, s.wall);
  fill_gradient(img, 0, 0, kW, kFloorTop, shade(s.wall, 0.1f), shade(s.wall, -0.12f));
  wall_pattern(img, s, rng);
  fill_gradient(img, 0, 0, kW, 40, Colour{0, 0, 0, 80}, Colour{0, 0, 0, 0});
  fill_gradient(img, 0, kFloorTop, kW, kH, shade(s.floor, -0.25f), shade(s.floor, 0.06f));
  floor_pattern(img, s, rng);
  fill_rect(img, 0, kFloorTop - 14, kW, kFloorTop + 2, shade(kDarkWood, -0.2f));
  fill_rect(img, 0, kFloorTop - 14, kW, kFloorTop - 11, shade(kWood, 0.2f));
  fill_gradient(img, 0, kFloorTop + 2, kW, kFloorTop + 44, Colour{0, 0, 0, 80}, Colour{0, 0, 0, 0});
  // Rugs lie flat, so they go down before all other pieces, wherever they stand in the list.
  for (const Placement& p : s.furniture) {
    if (p.what == Furniture::rug) furniture(img, p, s, rng);
  }
  for (const Placement& p : s.furniture) {
    if (p.what != Furniture::rug) furniture(img, p, s, rng);
  }
  // The light comes after the furniture and so falls across pieces in its way as well as the
  // floor.
  for (const Placement& p : s.furniture) {
    if (p.what == Furniture::window) window_light(img, p);
  }
  // Flips the bare room alone. Items, covers and decoys are added later at their own positions,
  // which are not mirrored.
  if (mirror) img = mirrored(img);
  vignette(img, 0.55f);
  return img;
}

const Image& room_base(int number) {
  static std::mutex lock;
  static std::map<int, Image> rooms;
  // The lock is held while a room is drawn, so other threads wait, even for another case.
  // draw_room_base must not call room_base, which would lock the mutex twice. References handed
  // out stay valid, since a std::map does not move its entries.
  std::lock_guard<std::mutex> hold(lock);
  auto it = rooms.find(number);
  if (it == rooms.end()) it = rooms.emplace(number, draw_room_base(number)).first;
  return it->second;
}

}  // namespace

Image room_picture(int number, Painters& painters, bool with_decoys) {
  // Works on a copy, so the cached room stays bare for the colour means in target and draw_decoy.
  Image img = room_base(number);
  const int side = int(item_side(number));
  for (int k = 0; k < 5; ++k) {
    const auto [bx, by] = box_corner(number, k);
    // A box that ends more than 6 rows above the floor's edge gets a shelf at its foot; otherwise
    // the thing stands on the floor.
    if (by + side < kFloorTop - 6) plank(img, bx - 6, bx + side + 6, by + side);
    // Of the target, the room shows just the cover; the thing itself comes with the item's
    // picture.
    draw_image(img, target(number, k, painters).cover, bx, by);
  }
  if (with_decoys) {
    for (const Decoy& d : room_decoys(number)) {
      const int x0 = int(d.box.origin.x), x1 = int(d.box.max_x());
      const int bottom = kH - int(d.box.origin.y);
      if (bottom < kFloorTop - 6) plank(img, x0 - 4, x1 + 4, bottom);
      draw_decoy(img, room_base(number), painters.emoji, d);
    }
  }
  return img;
}

const RoomFile& room_file(int number, Painters& painters) {
  // One flag per case, indexed by the case number itself, hence the + 1. Threads asking for the
  // same case wait for the first; other cases go on. If the work throws, the flag stays unset and
  // the next call tries again.
  static std::array<std::once_flag, kCaseCount + 1> once;
  static std::array<RoomFile, kCaseCount + 1> files;
  // `at` throws for a number out of range before the unchecked indexing is reached.
  std::call_once(once.at(std::size_t(number)), [&] {
    RoomFile& f = files[std::size_t(number)];
    const Image raw = room_picture(number, painters);
    f.palette = Palette::of({&raw});
    f.picture = f.palette.dithered(raw);
  });
  return files[std::size_t(number)];
}

Image item_file(int number, int k, Painters& painters) {
  Target t = target(number, k, painters);
  const Palette& room = room_file(number, painters).palette;
  const auto [bx, by] = box_corner(number, k);
  for (int y = 0; y < t.picture.height; ++y) {
    for (int x = 0; x < t.picture.width; ++x) {
      // Full alpha marks the cover's pixels; the thing and its shadow keep their own colours. The
      // screen position bx + x, by + y goes into the dithering, so that the pattern falls as it
      // does in the room's file. Box positions would shift it and show a seam around the cover.
      if (t.cover.at(x, y).a == 255)
        t.picture.set(x, y, room.dithered(t.picture.at(x, y), bx + x, by + y));
    }
  }
  return t.picture;
}

}  // namespace casebook::assets
