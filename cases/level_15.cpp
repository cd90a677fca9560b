// Case 15's steps around the jigsaw: opening it from the evidence card, the suspects after it,
// the pick and the arrest.
#include "cases/level_15.h"

#include "engine/audio.h"

namespace casebook {
namespace {

namespace files = shared_files;
namespace sounds = case_sounds;
namespace at = case_points;
using engine::Point;

constexpr Point kLeftWing{left_wing_x, 384};
constexpr Point kRightWing{right_wing_x, 384};

}  // namespace

void level_15::add_suspect_sprites() {
  add_jigsaw_sprites();
  no_match_stamp =
      add_sprite("no_match_stamp", files::kNoMatchFound, place_design(right_wing_x, 120));
  arrest_button = add_sprite("arrest_button", files::kArrest, place_design(left_wing_x, 120), 10);
  officer_sprite = add_sprite("officer_sprite", content.officer, place_design(left_wing_x, 384));
  jail_sprite = add_sprite("jail_sprite", files::kJail, place_design(250, above_y), 10);
  add_jigsaw_title();
}

void level_15::suspect_taps() {
  open_jigsaw_tap();
  part_pick();
  criminal_pick();
  suspect_pick();
  arrest();
}

void level_15::open_jigsaw_tap() {
  if (panel_opened != 0 || !touched(evidence_panel)) return;
  panel_opened = 1;
  park(evidence_panel);
  slide(jigsaw_title, 0.5, jigsaw.title_point);
  lay_out_jigsaw();
}

void level_15::jigsaw_completed() {
  schedule_once("suspect_show", 1.0, [this] { suspect_show(); });
}

void level_15::suspect_show() {
  clear_jigsaw();
  park(scan_panel);
  slide(criminal_card, 0.5, at::kLeftCard);
  slide(suspect_card, 0.5, at::kRightCard);
}

void level_15::criminal_pick() {
  if (!card_pickable() || !touched(criminal_card)) return;
  engine::audio().play_effect(sounds::kTap);
  criminal_picked = 1;
  slide(suspect_card, 0.5, kRightWing);
  slide(arrest_button, 0.3, at::kArrest);
}

void level_15::suspect_pick() {
  if (!card_pickable() || !touched(suspect_card)) return;
  engine::audio().play_effect(sounds::kTap);
  suspect_picked = 1;
  slide(criminal_card, 0.5, kLeftWing);
  schedule_once("level_casefailed", 2.0, [this] { level_casefailed(); });
  slide(no_match_stamp, 0.3, at::kStamp);
}

void level_15::arrest() {
  if (arrested != 0 || !touched(arrest_button)) return;
  const CaseSettings& s = content.settings;
  engine::audio().play_effect(sounds::kTap);
  arrested = 1;
  park(arrest_button);
  park(jigsaw_title);
  slide(officer_sprite, 0.3, at::kRightCard);
  slide(jail_sprite, s.jail_slide, at::kLeftCard);
  if (s.arrest_sounds) {
    engine::audio().play_effect(sounds::kJail);
    engine::audio().play_effect(sounds::kSiren);
  }
  schedule_once("level_casesolved", 3.0, [this] { level_casesolved(); });
}

void level_15::level_casesolved() {
  park(officer_sprite);
  park(jail_sprite);
  park(criminal_card);
  set_at(solved_banner, at::kCentre);
  set_at(level_button, at::kLevelButton);
  progress = 2;
}

void level_15::level_casefailed() {
  park(suspect_card);
  park(jigsaw_title);
  set_at(failed_banner, at::kCentre);
  set_at(level_button, at::kLevelButton);
}

}  // namespace casebook
