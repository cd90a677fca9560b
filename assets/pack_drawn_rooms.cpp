// The drawn pack style's rooms: a back wall and a floor in perspective, furniture shapes, light and
// shade, and a few dozen decoy things kept clear of the case's items.
#include <algorithm>
#include <cmath>

#include "assets/pack_drawn.h"
#include "cases/case_content.h"

namespace casebook::assets {
namespace {

constexpr int kW = 1024, kH = 768;
constexpr int kFloorTop = 430;     // first floor row
constexpr float kVanishY = 200;    // where the floor's lines meet
constexpr int kDecoys = 36;        // decoys a room aims for
constexpr float kItemMargin = 10;  // free space around every item's box
constexpr float kBarTop = 104;     // design y above the item bar and its labels

constexpr Colour kWood{122, 80, 46};
constexpr Colour kDarkWood{84, 52, 30};
constexpr Colour kShadow{0, 0, 0, 90};

// The x where the floor line through (x, kFloorTop) reaches row `row`.
float floor_x(float x, float row) {
  return 512 + (x - 512) * (row - kVanishY) / (kFloorTop - kVanishY);
}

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
      for (int y = 0; y < kFloorTop; y += 86) fill_rect(img, 0, y, kW, y + 5, a);
      for (int x = 0; x < kW; x += 128) fill_rect(img, x, 0, x + 5, kFloorTop, a);
      break;
  }
}

void floor_pattern(Image& img, const RoomStyle& s, Rng& rng) {
  const Colour line = shade(s.floor_accent, -0.2f);
  const int bottom = kH;
  auto rows = [](int n) {
    std::vector<float> r;
    for (int i = 0; i <= n; ++i)
      r.push_back(kFloorTop + (bottom - kFloorTop) * std::pow(float(i) / n, 1.5f));
    return r;
  };
  switch (s.floor_pattern) {
    case FloorPattern::planks: {
      for (float x = -1600; x <= 2600; x += 64) {
        draw_line(img, x, kFloorTop, floor_x(x, bottom), float(bottom), 2, line);
        float r = kFloorTop + rng.uniform(10, 80);
        while (r < bottom) {
          const float x0 = floor_x(x, r), x1 = floor_x(x + 64, r);
          fill_rect(img, int(x0), int(r), int(x1), int(r) + 2, line);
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
          Colour c = stone ? shade(s.floor, rng.uniform(-0.12f, 0.1f))
                           : ((k + int(i)) % 2 ? s.floor_accent : s.floor);
          fill_polygon(img, q, 4, c);
          if (stone) {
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
  fill_rect(img, p.x0, p.y0, p.x1, p.y1, kDarkWood);
  fill_rect(img, p.x0 + 8, p.y0 + 8, p.x1 - 8, p.y1 - 4, shade(kDarkWood, -0.35f));
  const int boards = std::max(2, (p.y1 - p.y0) / 90);
  const float gap = float(p.y1 - p.y0 - 12) / boards;
  for (int b = 0; b < boards; ++b) {
    const int top = p.y0 + 8 + int(b * gap), base = p.y0 + 8 + int((b + 1) * gap) - 8;
    for (int x = p.x0 + 12; x < p.x1 - 24;) {
      const int w = rng.range(9, 20);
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
  Image hill(p.x1 - p.x0 - 24, p.y1 - p.y0 - 24);
  fill_ellipse(hill, hill.width * 0.3f, float(hill.height), hill.width * 0.6f, hill.height * 0.45f,
               Colour{70, 130, 70, 255});
  fill_ellipse(hill, hill.width * 0.85f, float(hill.height), hill.width * 0.5f, hill.height * 0.3f,
               Colour{50, 110, 60, 255});
  draw_image(img, hill, p.x0 + 12, p.y0 + 12);
}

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
      for (int x = p.x0 + 10; x + 100 < p.x1; x += 116) {
        fill_rect(img, x, p.y0 + 30, x + 100, p.y1 - 10, shade(s.wall_accent, -0.15f));
        fill_rect(img, x + 44, p.y0 + 44, x + 56, p.y0 + 50, Colour{220, 220, 220, 255});
      }
      fill_rect(img, p.x0, p.y0, p.x1, p.y0 + 18, Colour{220, 214, 204, 255});
      break;
    case Furniture::lamp: {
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

}  // namespace

std::vector<Decoy> room_decoys(int number) {
  const CaseContent& c = case_content(number);
  const CaseArt& art = case_art(number);
  const float side = item_side(number);
  std::vector<engine::Rect> taken;
  const float keep = side / 2 + kItemMargin;
  for (const engine::Point& p : c.clue_points)
    taken.push_back({{p.x - keep, p.y - keep}, {2 * keep, 2 * keep}});
  for (engine::Point p : {c.evidence_point, c.badge_point}) {
    taken.push_back({{p.x - keep, p.y - keep}, {2 * keep, 2 * keep}});
  }
  std::vector<const Thing*> things;
  for (const Thing& t : decoy_pool()) {
    bool own = std::string(t.emoji) == art.evidence.emoji;
    for (const Thing& o : art.objects) own = own || std::string(t.emoji) == o.emoji;
    if (!own) things.push_back(&t);
  }
  Rng rng(c.bg + " decoys");
  for (std::size_t i = things.size(); i > 1; --i) std::swap(things[i - 1], things[rng.next() % i]);

  std::vector<Decoy> decoys;
  const int items = int(taken.size());
  for (int attempt = 0;
       attempt < 4000 && int(decoys.size()) < kDecoys && decoys.size() < things.size(); ++attempt) {
    const float s = std::clamp(std::floor(side * rng.uniform(0.8f, 1.1f)), 30.0f, 76.0f);
    const float x = rng.uniform(6, kW - 6 - s), y = rng.uniform(kBarTop, kH - 6 - s);
    const engine::Rect box{{x, y}, {s, s}};
    const engine::Rect spaced{{x - 4, y - 4}, {s + 8, s + 8}};
    bool clear = true;
    for (int k = 0; k < int(taken.size()) && clear; ++k) {
      clear = !(k < items ? box : spaced).intersects(taken[k]);
    }
    if (!clear) continue;
    taken.push_back(box);
    decoys.push_back({things[decoys.size()]->emoji, box});
  }
  return decoys;
}

void draw_thing(Image& img, EmojiPainter& emoji, const std::string& what, float cx, float cy,
                int side) {
  soft_spot(img, cx, cy + side * 0.38f, side * 0.38f, side * 0.09f, Colour{0, 0, 0, 110});
  emoji.draw(img, what, cx, cy - side * 0.03f, int(side * 0.86f));
}

// Case `number`'s room style. Cases that share a kind of room get their own wall colours, and
// every second one sees the room from the other side.
RoomStyle style_of(int number, bool& mirror) {
  const RoomStyle& base = *case_art(number).room;
  int earlier = 0;
  for (int k = 1; k < number; ++k) earlier += case_art(k).room == &base;
  RoomStyle s = base;
  static const Colour kTints[] = {{150, 170, 196, 255}, {150, 186, 140, 255}, {200, 160, 120, 255}};
  if (earlier > 0) {
    const Colour tint = kTints[(earlier - 1) % 3];
    s.wall = mix(s.wall, tint, 0.55f);
    s.wall_accent = mix(s.wall_accent, tint, 0.45f);
  }
  mirror = earlier % 2 == 1;
  return s;
}

Image room_picture(int number, Painters& painters, bool with_decoys) {
  bool mirror = false;
  const RoomStyle s = style_of(number, mirror);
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
  for (const Placement& p : s.furniture) {
    if (p.what == Furniture::rug) furniture(img, p, s, rng);
  }
  for (const Placement& p : s.furniture) {
    if (p.what != Furniture::rug) furniture(img, p, s, rng);
  }
  for (const Placement& p : s.furniture) {
    if (p.what == Furniture::window) window_light(img, p);
  }
  if (mirror) img = mirrored(img);
  vignette(img, 0.55f);
  if (with_decoys) {
    for (const Decoy& d : room_decoys(number)) {
      const float cx = d.box.origin.x + d.box.size.width / 2;
      const float cy = kH - (d.box.origin.y + d.box.size.height / 2);
      draw_thing(img, painters.emoji, d.emoji, cx, cy, int(d.box.size.width));
    }
  }
  return img;
}

}  // namespace casebook::assets
