// Case 15's steps around the jigsaw: opening it from the evidence card, the suspects after it,
// the pick and the arrest.
#include "cases/level_15.h"

#include "engine/audio.h"

namespace casebook {
namespace {

namespace sounds = case_sounds;
namespace at = case_points;
}  // namespace

void level_15::add_suspect_sprites() {
  add_jigsaw_sprites();
  add_verdict_sprites(false);
  add_jigsaw_title();
}

void level_15::suspect_taps() {
  open_jigsaw_tap();
  part_pick();
  pick_criminal_at_once();
  pick_suspect_at_once();
  arrest();
}

// panel_opened lets this happen once; laying the jigsaw out again would send the loose parts back
// to their start points.
void level_15::open_jigsaw_tap() {
  if (panel_opened != 0 || !touched(evidence_panel)) return;
  panel_opened = 1;
  park(evidence_panel);
  slide(jigsaw_title, 0.5, jigsaw.title_point);
  lay_out_jigsaw();
}

// The 1 s wait keeps the finished board in view before suspect_show() clears it.
void level_15::jigsaw_completed() {
  schedule_once("suspect_show", 1.0, [this] { suspect_show(); });
}

// clear_jigsaw() takes off the targets and the title but not the board, which is the scan panel
// here, so that is parked separately.
void level_15::suspect_show() {
  clear_jigsaw();
  park(scan_panel);
  slide(criminal_card, 0.5, at::kLeftCard);
  slide(suspect_card, 0.5, at::kRightCard);
}

void level_15::arrest() {
  arrest_tap({arrest_button, jigsaw_title});
}

void level_15::level_casesolved() {
  close_solved_case({criminal_card});
}

void level_15::level_casefailed() {
  park(suspect_card);
  park(jigsaw_title);
  show_outcome(failed_banner);
}
}  // namespace casebook
