// The labelled pack style: every picture a box by role, a simple shape that says what it
// stands for, and its file name.
#include "assets/pack_labelled.h"

#include <cmath>
#include <stdexcept>

#include "assets/jigsaw_cut.h"
#include "assets/pack_common.h"
#include "cases/case_content.h"

namespace casebook::assets {
namespace {

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kInk{20, 20, 24, 255};
constexpr Colour kWhite{255, 255, 255, 255};

// The fill colour of a role; a few files of one role are told apart by name.
Colour role_colour(const Entry& e) {
  // Searches for the failing words anywhere in the file name, and only stamp and banner use the
  // answer. Testing for "match" would not do, since "no-match" contains it too.
  const bool bad =
      e.file.find("no-match") != std::string::npos || e.file.find("failed") != std::string::npos;
  // There is no default label, so a compiler with switch warnings on can point out a role that was
  // added but not handled here.
  switch (e.role) {
    case Role::screen_background:
      return {40, 60, 110};
    case Role::title_figure:
      return {200, 80, 60};
    case Role::play_button:
      return {60, 180, 80};
    case Role::case_card:
      return {230, 200, 120};
    case Role::lock_icon:
      return {140, 140, 150};
    case Role::nav_button:
      return {70, 140, 220};
    case Role::room:
      return {118, 100, 84};
    case Role::item:
      return {250, 210, 40};
    case Role::bar:
      return {55, 42, 36};
    case Role::bar_icon:
      return {250, 160, 60};
    case Role::badge:
      return {230, 40, 40};
    case Role::hint_button:
      return {255, 255, 255};
    case Role::backdrop:
      return {62, 50, 84};
    case Role::evidence_panel:
      return {240, 235, 215};
    case Role::suspect_card:
      return {170, 190, 212};
    case Role::match_panel:
      return {150, 212, 170};
    case Role::scan_panel:
      return {120, 200, 222};
    case Role::magnifier:
      return {210, 225, 235, 110};
    case Role::stamp:
      return bad ? Colour{200, 40, 40} : Colour{40, 160, 60};
    case Role::arrest_button:
      return {222, 60, 30};
    case Role::officer:
      return {40, 70, 160};
    case Role::jail:
      return {80, 80, 86};
    case Role::match_type:
      return {250, 240, 120};
    case Role::banner:
      return bad ? Colour{190, 50, 50} : Colour{60, 170, 70};
    case Role::level_button:
      return {90, 110, 200};
    case Role::camera:
      return {52, 52, 58};
    case Role::photo:
      return {200, 222, 240};
    case Role::title_banner:
      return {250, 230, 150};
    case Role::jigsaw_board:
      return {160, 112, 62};
    case Role::jigsaw_part:
    case Role::full_evidence:
      return {245, 240, 225};
    case Role::particle_texture:
    case Role::sound:
    case Role::music:
    case Role::font:
    case Role::particles:
    case Role::notice:  // not pictures
      break;
  }
  return kWhite;
}

// Black text on light colours, white on dark ones.
Colour text_colour(Colour fill) {
  // Integer brightness from 0 to 255, as the weights add up to 1000; alpha plays no part. The item
  // yellow {250, 210, 40} gives 202 and gets ink, while the play button green {60, 180, 80} gives
  // 132, just under the limit, and gets white.
  const int lum = (fill.r * 299 + fill.g * 587 + fill.b * 114) / 1000;
  return lum > 140 ? kInk : kWhite;
}

// A filled box with a darker frame and the name in the middle.
Image plain(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  Image img(w, h, c);
  // A thirtieth of the shorter side, but at least 1 so that tiny pictures keep a frame: 300 by 120
  // gives 4, while 20 by 20 would give 0 and is raised to 1.
  const int frame = std::max(1, std::min(w, h) / 30);
  draw_border(img, frame, shade(c, -0.45f));
  const int pad = frame + 2;
  text.draw_centred(img, e.file, pad, pad, w - pad, h - pad, text_colour(c));
  return img;
}

// A room: wall, floor, a window and a skirting line; the name near the top.
Image room(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  Image img(w, h, c);
  // Everything on the wall is measured from this row. A height of 720 puts the floor at row 446
  // and the skirting on the 8 rows above it, which is why the wall stripes stop at floor_top - 8.
  const int floor_top = h * 62 / 100;
  fill_rect(img, 0, floor_top, w, h, shade(c, -0.35f));
  fill_rect(img, 0, floor_top - 8, w, floor_top, shade(c, -0.6f));
  for (int x = 0; x < w; x += 64) fill_rect(img, x, 0, x + 2, floor_top - 8, shade(c, 0.08f));
  // The window has a fixed size, 220 by 180, and starts below the label box that ends at row 100.
  // It stays clear of the skirting only in rooms at least 497 high.
  fill_rect(img, w / 2 - 110, 120, w / 2 + 110, 300, shade(c, 0.45f));
  fill_rect(img, w / 2 - 3, 120, w / 2 + 3, 300, shade(c, -0.3f));
  text.draw_centred(img, e.file, 40, 24, w - 40, 100, text_colour(c), 44);
  return img;
}

// A screen background or backdrop: a vertical gradient with the name near the top.
Image backdrop(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  Image img(w, h, c);
  for (int y = 0; y < h; ++y) {
    // The shade runs from 0 at the top to almost -0.5 at the bottom; row 360 of 720 gets -0.25.
    // Without the float casts y / h would be an integer 0 on each row and the gradient would
    // vanish.
    fill_rect(img, 0, y, w, y + 1, shade(c, -0.5f * float(y) / float(h)));
  }
  for (int x = 0; x < w; x += 128) fill_rect(img, x, 0, x + 1, h, shade(c, 0.1f));
  // The text colour is judged from the unshaded fill, which suits a name near the top, where the
  // gradient has hardly begun.
  text.draw_centred(img, e.file, 40, 24, w - 40, 100, text_colour(c), 44);
  return img;
}

// A case card: the name in its upper third, clear of the lock drawn over its middle.
Image case_card(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  Image img(w, h, c);
  draw_border(img, 14, shade(c, -0.45f));
  fill_rect(img, 40, h * 2 / 3, w - 40, h * 2 / 3 + 6, shade(c, -0.25f));
  text.draw_centred(img, e.file, 30, 24, w - 30, h / 3 - 10, kInk, 56);
  return img;
}

// A portrait card: a head and shoulders above the name.
Image portrait(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  Image img(w, h, c);
  draw_border(img, 6, shade(c, -0.45f));
  const Colour figure = shade(c, -0.55f);
  // The shoulders are an ellipse from 0.42 to 0.82 of the height. The name strip painted later
  // from 0.74 down cuts off its lower end, so the strip must come after the figure. The head
  // reaches down to 0.47 and so overlaps the shoulders without a gap.
  fill_ellipse(img, w / 2.0f, h * 0.62f, w * 0.36f, h * 0.2f, figure);
  fill_rect(img, int(w * 0.14f), int(h * 0.62f), int(w * 0.86f), int(h * 0.72f), figure);
  fill_ellipse(img, w / 2.0f, h * 0.33f, w * 0.17f, h * 0.14f, figure);
  fill_rect(img, 6, int(h * 0.74f), w - 6, h - 6, shade(c, 0.5f));
  text.draw_centred(img, e.file, 12, int(h * 0.75f), w - 12, h - 10, kInk, 26);
  return img;
}

// The jail: bars and a frame on a clear ground, with a name plate.
Image jail(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  Image img(w, h, kClear);
  draw_border(img, 12, c);
  for (int k = 1; k < 7; ++k) {
    // Multiplying before dividing keeps the rounding from adding up: a width of 350 puts the six
    // bars at 50, 100 and so on to 300. Steps 0 and 7 are left out because the frame already
    // covers the edges.
    const int x = k * w / 7;
    fill_rect(img, x - 5, 0, x + 5, h, c);
  }
  fill_rect(img, 0, h / 2 - 6, w, h / 2 + 6, c);
  const Colour plate = shade(c, 0.6f);
  // Painted after the bars and the crossbar, so the name sits on an even ground.
  fill_rect(img, w / 2 - 90, 24, w / 2 + 90, 72, plate);
  text.draw_centred(img, e.file, w / 2 - 86, 26, w / 2 + 86, 70, kInk, 24);
  return img;
}

// The magnifier: a glass lens in a ring, with a handle.
Image magnifier(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  Image img(w, h, kClear);
  const float r = w * 0.36f, cx = w * 0.42f, cy = h * 0.42f;
  fill_ellipse(img, cx, cy, r, r, c);
  draw_ring(img, cx, cy, r - 6, r, Colour{60, 60, 70, 255});
  // An offset of 0.7 r on both axes lies about 0.99 r from the centre, so the handle starts on the
  // ring. It ends 6 short of the corner, half its thickness of 12.
  draw_line(img, cx + r * 0.7f, cy + r * 0.7f, w - 6.0f, h - 6.0f, 12, Colour{90, 60, 30, 255});
  text.draw_centred(img, e.file, int(cx - r + 8), int(cy - r * 0.5f), int(cx + r - 8),
                    int(cy + r * 0.5f), kInk, 14);
  return img;
}

// A round button on a clear ground.
Image round_button(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  Image img(w, h, kClear);
  fill_ellipse(img, w / 2.0f, h / 2.0f, w / 2.0f, h / 2.0f, shade(c, -0.4f));
  fill_ellipse(img, w / 2.0f, h / 2.0f, w / 2.0f - 4, h / 2.0f - 4, c);
  // The box spans the middle two thirds of the width and half of the height, so its corners still
  // lie inside the ellipse: (2/3)² + (1/2)² is about 0.69, below 1.
  text.draw_centred(img, e.file, w / 6, h / 4, w - w / 6, h - h / 4, text_colour(c), 22);
  return img;
}

// A padlock: shackle and body.
Image padlock(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  Image img(w, h, kClear);
  draw_ring(img, w / 2.0f, h * 0.36f, w * 0.22f, w * 0.32f, shade(c, -0.3f));
  // The body is painted over the lower half of the ring, which leaves only the arch showing as the
  // shackle.
  fill_rect(img, 0, int(h * 0.38f), w, h, c);
  fill_rect(img, 0, int(h * 0.38f), w, int(h * 0.38f) + 4, shade(c, -0.4f));
  text.draw_centred(img, e.file, 6, int(h * 0.42f), w - 6, h - 6, kInk, 22);
  return img;
}

// Case 9's camera: the photo window and the button where camera_layout puts them.
Image camera(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  // The layout gives centres, so half the photo size is taken off to reach the corners. Positions
  // of the window and button should be changed in camera_layout, not here.
  const CameraLayout at = camera_layout(w, h);
  const float px = at.photo_x, py = at.photo_y, pw = at.photo_w, ph = at.photo_h;
  const float bx = at.button_x, by = at.button_y;

  Image img(w, h, c);
  draw_border(img, 8, shade(c, 0.3f));
  fill_rect(img, int(px - pw / 2 - 8), int(py - ph / 2 - 8), int(px + pw / 2 + 8),
            int(py + ph / 2 + 8), shade(c, 0.25f));
  fill_rect(img, int(px - pw / 2), int(py - ph / 2), int(px + pw / 2), int(py + ph / 2),
            Colour{15, 15, 18, 255});
  fill_ellipse(img, bx, by, 26, 26, Colour{150, 20, 20, 255});
  fill_ellipse(img, bx, by, 20, 20, Colour{230, 50, 40, 255});
  fill_ellipse(img, bx, by - 80, 34, 34, shade(c, 0.4f));
  fill_ellipse(img, bx, by - 80, 24, 24, Colour{20, 30, 60, 255});
  // The name's box ends 12 above the photo window, 4 clear of the window's surround of 8.
  text.draw_centred(img, e.file, 20, 12, w - 20, int(py - ph / 2 - 12), kWhite, 24);
  text.draw_centred(img, "press", int(bx - 40), int(by + 30), int(bx + 40), int(by + 52), kWhite,
                    16);
  return img;
}

// The jigsaw board: a framed cork board, its name along the bottom edge below the evidence.
Image board(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  Image img(w, h, c);
  draw_border(img, 10, shade(c, -0.45f));
  for (int y = 14; y < h - 14; y += 9) {
    // Every other row of dots shifts right by 4: y = 14 gives 14 / 9 = 1, which is odd, so it
    // starts at 18, and y = 23 starts at 14. The row step must stay equal to the divisor 9 for the
    // rows to alternate.
    for (int x = 14 + (y / 9 % 2) * 4; x < w - 14; x += 9) img.set(x, y, shade(c, -0.2f));
  }
  text.draw_centred(img, e.file, 16, h - 48, w - 16, h - 12, kWhite, 18);
  return img;
}

// The item bar: dark wood with a slot under each of the five bar icons.
Image bar(const Entry& e, TextPainter& text, int w, int h, Colour c) {
  Image img(w, h, c);
  draw_border(img, 3, shade(c, 0.3f));
  const engine::Point at = e.point.value_or(case_points::kPanel);
  // Slot points are scene positions with y going up, while image rows go down, hence top - slot.y
  // below. A bar 1280 by 120 centred on (640, 60) has left 0 and top 120, so a slot at (200, 100)
  // lands on column 200, row 20.
  const float left = at.x - w / 2.0f, top = at.y + h / 2.0f;
  for (const engine::Point& slot : case_points::kBarSlots) {
    const int x = int(slot.x - left), y = int(top - slot.y);
    fill_rect(img, x - 56, y - 36, x + 56, y + 36, shade(c, 0.18f));
  }
  text.draw_centred(img, e.file, 840, 8, 940, h - 8, kWhite, 16);
  return img;
}

}  // namespace

Image labelled_jigsaw_evidence(int case_number, TextPainter& text) {
  const JigsawCut& cut = jigsaw_cut(case_number);
  // The case must have jigsaw content, as it is dereferenced without a test.
  const JigsawContent& j = *case_content(case_number).jigsaw;
  const CellRect& e = cut.evidence;
  const Colour paper{245, 240, 225, 255};
  Image img(e.width(), e.height(), paper);
  // Case 15 gets a ruled sheet with a slanting red line, the other cases a set of rings. Both run
  // across the piece borders, so neighbouring parts show marks that join up.
  if (case_number == 15) {
    for (int y = 14; y < img.height; y += 12) {
      fill_rect(img, 6, y, img.width - 6, y + 1, Colour{150, 170, 210, 255});
    }
    draw_line(img, 20, img.height - 20.0f, img.width - 30.0f, 24, 3, Colour{190, 40, 40, 160});
  } else {
    for (float r = 8; r < 90; r += 7) {
      draw_ring(img, img.width * 0.5f, img.height * 0.55f, r, r + 2.5f, Colour{120, 90, 160, 150});
    }
  }
  draw_border(img, 2, Colour{120, 110, 90, 255});
  // With no title no rows are reserved, and the top pieces' words can start higher.
  const int title_rows = j.full_evidence.empty() ? 0 : 16;
  if (title_rows > 0) {
    text.draw_centred(img, j.full_evidence, 4, 1, img.width - 4, title_rows, kInk, 12);
  }
  for (int k = 0; k < 5; ++k) {
    const CellRect& p = cut.pieces[k];
    const int x0 = p.x0 - e.x0 + 5, x1 = p.x1 - e.x0 - 5;
    // Piece rectangles count y upwards, so the row is the distance down from the evidence's top
    // edge. With e.y1 = 400 and a piece from 300 to 400, the words get rows 5 to 95, or 18 to 95
    // when a title holds the first 16 rows. The inset of 5 keeps them off the cuts.
    const int y0 = std::max(e.y1 - p.y1 + 5, title_rows + 2), y1 = e.y1 - p.y0 - 5;
    text.draw_centred(img, j.parts[k], x0, y0, x1, y1, kInk, 16);
  }
  return img;
}

Image labelled_picture(const Entry& entry, TextPainter& text) {
  const int w = int(entry.size.width), h = int(entry.size.height);
  const Colour c = role_colour(entry);
  switch (entry.role) {
    case Role::room:
      return room(entry, text, w, h, c);
    case Role::screen_background:
    case Role::backdrop:
      return backdrop(entry, text, w, h, c);
    case Role::case_card:
      return case_card(entry, text, w, h, c);
    case Role::jigsaw_board:
      return board(entry, text, w, h, c);
    case Role::suspect_card:
    case Role::officer:
    case Role::title_figure:
      return portrait(entry, text, w, h, c);
    case Role::jail:
      return jail(entry, text, w, h, c);
    case Role::magnifier:
      return magnifier(entry, text, w, h, c);
    case Role::play_button:
    case Role::nav_button:
      return round_button(entry, text, w, h, c);
    case Role::lock_icon:
      return padlock(entry, text, w, h, c);
    case Role::camera:
      return camera(entry, text, w, h, c);
    case Role::bar:
      return bar(entry, text, w, h, c);
    case Role::particle_texture:
      return particle_texture(entry);
    case Role::jigsaw_part:
      // The whole sheet is painted anew for each part and then cut, so a part matches the same
      // area of the full evidence picture.
      return cut_part(labelled_jigsaw_evidence(entry.case_number, text), entry.case_number,
                      entry.slot);
    case Role::full_evidence:
      return labelled_jigsaw_evidence(entry.case_number, text);
    case Role::item:
    case Role::bar_icon:
    case Role::badge:
    case Role::hint_button:
    case Role::evidence_panel:
    case Role::match_panel:
    case Role::scan_panel:
    case Role::stamp:
    case Role::arrest_button:
    case Role::match_type:
    case Role::banner:
    case Role::level_button:
    case Role::photo:
    case Role::title_banner:  // a plain named box
    case Role::sound:
    case Role::music:
    case Role::font:
    case Role::particles:
    case Role::notice:  // not pictures
      break;
  }
  // Roles that are not pictures also end up here and get a white box, from role_colour's fallback.
  return plain(entry, text, w, h, c);
}

}  // namespace casebook::assets
