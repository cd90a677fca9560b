// Naming the culprit: the switch from the room to the evidence card, the two people's cards,
// the magnifier's scan, the verdict stamps and the arrest.
#include <vector>

#include "cases/case_scene.h"
#include "engine/audio.h"

namespace casebook {
namespace {

namespace sounds = case_sounds;
namespace at = case_points;
using engine::Point;

// The magnifier's sweep: eight legs over the scan panel.
constexpr std::array<Point, 8> kSweep{{{720, 500},
                                       {720, 255},
                                       {720, 500},
                                       {720, 255},
                                       {720, 500},
                                       {720, 255},
                                       {720, 500},
                                       {720, 300}}};

}  // namespace

void CaseScene::transparant() {
  if (timed_out) return;
  if (found_clue_1 != 1 || found_clue_2 != 1 || found_clue_3 != 1 || found_clue_4 != 1 ||
      found_evidence != 1)
    return;
  // The value 2 fails the test above, so the switch happens once; left at 1, later touch ends
  // would bring the evidence card back to the centre.
  found_clue_1 = 2;
  // With the clock stopped, time spent on the suspects cannot lose the case.
  unschedule("tick");
  set_at(suspects_backdrop, at::kCentre);
  set_at(evidence_panel, at::kCentre);
  // The list type is spelled out because sprites and a label give no single type to deduce.
  for (engine::Node* node :
       std::initializer_list<engine::Node*>{panel_sprite, clue_icon_1, clue_icon_2, clue_icon_3,
                                            clue_icon_4, evidence_icon, hint_label})
    park(node);
  timer_label->set_position(far_point);
}

// One touch runs through all four steps. Opening the evidence card only starts the cards' slides,
// so they are still on their wings when the next steps test that same touch.
void CaseScene::suspect_taps() {
  evidence_panel_tap();
  criminal_card_tap();
  suspect_card_tap();
  arrest_tap({scan_panel, arrest_button, match_found_stamp, magnifier, match_type_sprite});
}

void CaseScene::evidence_panel_tap() {
  if (panel_opened != 0 || !touched(evidence_panel)) return;
  engine::audio().play_effect(sounds::kTap);
  panel_opened = 1;
  park(evidence_panel);
  slide(criminal_card, 0.5, at::kLeftCard);
  slide(suspect_card, 0.5, at::kRightCard);
}

// The slides take at most 0.6 s and the sweep starts at 1 s, so the magnifier has arrived before
// its next move begins.
void CaseScene::start_scan(engine::Node* picked, Point picked_wing, engine::Node* other,
                           Point other_wing, engine::Node* match_panel) {
  slide(picked, 0.5, picked_wing);
  slide(match_type_sprite, 0.5, at::kTopBanner);
  slide(other, 0.5, other_wing);
  slide(match_panel, 0.5, at::kLeftCard);
  slide(scan_panel, 0.5, at::kRightCard);
  slide(magnifier, 0.6, at::kMagnifierIn);
  schedule_once("magnifire_scan", 1.0, [this] { magnifire_scan(); });
}

void CaseScene::criminal_card_tap() {
  if (!card_pickable() || !touched(criminal_card)) return;
  engine::audio().play_effect(sounds::kTap);
  criminal_picked = 1;
  start_scan(criminal_card, kLeftWing, suspect_card, kRightWing, criminal_match_panel);
  criminal_scan_started();
  // Counted from the tap, the sweep runs from 1 s to 9.4 s: the stamp starts during the
  // magnifier's final shrink, the arrest button after it.
  slide_later(match_found_stamp, 9, 0.3, at::kStamp);
  slide_later(arrest_button, 10, 0.3, at::kArrest);
}

void CaseScene::suspect_card_tap() {
  if (!card_pickable() || !touched(suspect_card)) return;
  engine::audio().play_effect(sounds::kTap);
  suspect_picked = 1;
  start_scan(suspect_card, kRightWing, criminal_card, kLeftWing, suspect_match_panel);
  // The stamp is in place at 10.3 s, which leaves it about 1.7 s in view before level_casefailed
  // parks it.
  schedule_once("level_casefailed", 12.0, [this] { level_casefailed(); });
  slide_later(no_match_stamp, 10, 0.3, at::kStamp);
  suspect_scan_started();
}

void CaseScene::arrest_tap(std::initializer_list<engine::Node*> leaving) {
  if (arrested != 0 || !touched(arrest_button)) return;
  engine::audio().play_effect(sounds::kTap);
  arrested = 1;
  for (engine::Node* node : leaving) park(node);
  jail_the_culprit();
}

void CaseScene::jail_the_culprit() {
  const CaseSettings& s = content.settings;
  bring_officer();
  slide(jail_sprite, s.jail_slide, at::kLeftCard);
  if (s.arrest_sounds) {
    engine::audio().play_effect(sounds::kJail);
    engine::audio().play_effect(sounds::kSiren);
  }
  // The row's jail_slide must stay below these 3 s, or the jail would still be moving when
  // close_solved_case parks it.
  schedule_once("level_casesolved", 3.0, [this] { level_casesolved(); });
}

// The criminal's card is not moved, so it stands where the jail comes down and the solved step has
// to park it.
void CaseScene::pick_criminal_at_once() {
  if (!card_pickable() || !touched(criminal_card)) return;
  engine::audio().play_effect(sounds::kTap);
  criminal_picked = 1;
  slide(suspect_card, 0.5, kRightWing);
  slide(arrest_button, 0.3, at::kArrest);
}

void CaseScene::pick_suspect_at_once() {
  if (!card_pickable() || !touched(suspect_card)) return;
  engine::audio().play_effect(sounds::kTap);
  suspect_picked = 1;
  slide(criminal_card, 0.5, kLeftWing);
  schedule_once("level_casefailed", 2.0, [this] { level_casefailed(); });
  slide(no_match_stamp, 0.3, at::kStamp);
}

void CaseScene::bring_officer() {
  // Changing the picture keeps the same sprite, so level_casesolved still removes it by parking
  // the match panel.
  if (content.settings.portrait_at_arrest) criminal_match_panel->set_image(content.criminal_card);
  slide(officer_sprite, 0.3, at::kRightCard);
}

// Returned by reference, so an override must also return an array that outlives the call.
const std::array<Point, 8>& CaseScene::sweep_legs() const {
  return kSweep;
}

void CaseScene::magnifire_scan() {
  if (scan_started != 0) return;
  scan_started = 1;
  std::vector<std::unique_ptr<engine::Action>> steps;
  // Eight legs of 0.8 s take 6.4 s and the two scalings 2 s, 8.4 s in all; the waits in the card
  // taps are fitted to this length.
  for (Point leg : sweep_legs()) steps.push_back(engine::move_to(0.8, design(leg)));
  steps.push_back(engine::scale_to(1, 1.2f));
  steps.push_back(engine::scale_to(1, 1.0f));
  magnifier->run_action(engine::sequence(std::move(steps)));
}

}  // namespace casebook
