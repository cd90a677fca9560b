/*
 * Fills in the suspect phase of the shared case scene: it hands over a sideways sweep path, times
 * the card and panel moves from the start of each scan, and stands the officer beside the card.
 */
#include "cases/level_16.h"

namespace casebook {
namespace {

namespace at = case_points;
using engine::Point;

// From x 720 the sweep swings three times between 600 and 800, then stops at 650.
constexpr std::array<Point, 8> kSideSweep{{{720, 370},
                                           {600, 370},
                                           {800, 370},
                                           {600, 370},
                                           {800, 370},
                                           {600, 370},
                                           {800, 370},
                                           {650, 370}}};
// Where a match panel leaves to once the verdict stamp comes.
constexpr Point kPanelGone{-2000, 384};

}  // namespace

const std::array<Point, 8>& level_16::sweep_legs() const {
  return kSideSweep;
}

// The panel is gone by 9.3 s, before the card settles at 9.5 s.
void level_16::criminal_scan_started() {
  slide_later(criminal_card, 9, 0.5, at::kLeftCard);
  slide_later(criminal_match_panel, 9, 0.3, kPanelGone);
}

void level_16::suspect_scan_started() {
  slide_later(suspect_match_panel, 10, 0.3, kPanelGone);
}

void level_16::bring_officer() {
  set_at(criminal_card, at::kLeftCard);
  set_at(officer_sprite, at::kRightCard);
}

void level_16::level_casesolved() {
  close_solved_case({criminal_match_panel, criminal_card});
}

}  // namespace casebook
