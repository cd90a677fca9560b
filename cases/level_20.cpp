// Case 20's steps around the jigsaw: the suspects from the evidence card, the jigsaw opened
// by the choice, the verdict that follows it and the arrest.
#include "cases/level_20.h"

#include "engine/audio.h"

namespace casebook {
namespace {

namespace sounds = case_sounds;
namespace at = case_points;
}  // namespace

void level_20::add_suspect_sprites() {
  add_jigsaw_sprites();
  full_evidence_sprite =
      add_sprite("full_evidence_sprite", jigsaw.full_evidence, place_design(right_wing_x, 384));
  add_verdict_sprites();
  add_jigsaw_title();
}

// Each step tests for itself whether the current touch concerns it, so the state one step sets is
// already seen by those after it.
void level_20::suspect_taps() {
  evidence_card_tap();
  part_pick();
  criminal_pick();
  suspect_pick();
  arrest();
}

void level_20::evidence_card_tap() {
  // Setting panel_opened makes this a one-time step: a later touch on the card returns here.
  if (panel_opened != 0 || !touched(evidence_panel)) return;
  panel_opened = 1;
  park(evidence_panel);
  slide(criminal_card, 0.5, at::kLeftCard);
  slide(suspect_card, 0.5, at::kRightCard);
}

void level_20::criminal_pick() {
  if (!card_pickable() || !touched(criminal_card)) return;
  // Set before the jigsaw opens, because jigsaw_completed reads it to choose the verdict.
  criminal_picked = 1;
  open_jigsaw();
}

void level_20::suspect_pick() {
  if (!card_pickable() || !touched(suspect_card)) return;
  suspect_picked = 1;
  open_jigsaw();
}

void level_20::open_jigsaw() {
  set_at(jigsaw_title, jigsaw.title_point);
  lay_out_jigsaw();
  engine::audio().play_effect(sounds::kTap);
  slide(suspect_card, 0.5, kRightWing);
  slide(criminal_card, 0.5, kLeftWing);
}

void level_20::jigsaw_completed() {
  // The criminal's flag is tested first and would win if both were 1; with neither set, no verdict
  // is scheduled. The second's wait leaves the finished jigsaw on view until show_evidence clears
  // it.
  if (criminal_picked == 1) {
    schedule_once("suspect_show1", 1.0, [this] { suspect_show1(); });
  } else if (suspect_picked == 1) {
    schedule_once("suspect_show2", 1.0, [this] { suspect_show2(); });
  }
}

void level_20::show_evidence() {
  // Both go to the same point, which the content row must provide, as it is dereferenced
  // unchecked.
  set_at(scan_panel, *jigsaw.verdict_point);
  set_at(full_evidence_sprite, *jigsaw.verdict_point);
  clear_jigsaw();
}

void level_20::suspect_show1() {
  show_evidence();
  slide(criminal_card, 0.5, at::kLeftCard);
  slide_later(match_found_stamp, 0.2, 0.3, at::kStamp);
  slide_later(arrest_button, 0.3, 0.3, at::kArrest);
}

void level_20::suspect_show2() {
  show_evidence();
  set_at(suspect_card, at::kLeftCard);
  // The failed banner follows 3 s after the jigsaw is completed: 1 s before this method runs, then
  // these 2.
  schedule_once("level_casefailed", 2.0, [this] { level_casefailed(); });
  slide(no_match_stamp, 0.3, at::kStamp);
}

void level_20::arrest() {
  arrest_tap({arrest_button, match_found_stamp, jigsaw_title, scan_panel, full_evidence_sprite});
}

void level_20::level_casesolved() {
  close_solved_case({criminal_card});
}

void level_20::level_casefailed() {
  // The arrest button is not in the list, since the no-match path never brings it in.
  for (engine::Node* node : std::initializer_list<engine::Node*>{
           suspect_card, no_match_stamp, scan_panel, full_evidence_sprite, jigsaw_title})
    park(node);
  show_outcome(failed_banner);
}
}  // namespace casebook
