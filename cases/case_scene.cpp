// The case scene's frame: set-up, countdown, back key, outcomes, level button and the touch
// handlers into which the search and suspect phases fit.
#include "cases/case_scene.h"

#include <cstdio>
#include <string>

#include "app/load_groups.h"
#include "app/progress.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "menus/level_screen.h"

namespace casebook {
namespace {

namespace files = shared_files;
namespace sounds = case_sounds;
namespace at = case_points;

constexpr engine::Color3 kWhite{255, 255, 255};

// The timer label's text, minutes and seconds: "02:00".
std::string clock_text(int minutes, int seconds) {
  // The precision in %.2d adds a leading zero, so 2 and 5 give 02:05. snprintf cuts longer text to
  // fit the buffer.
  char text[16];
  std::snprintf(text, sizeof text, "%.2d:%.2d", minutes, seconds);
  return text;
}

}  // namespace

// Both members are references: content refers to the caller's row, and progress is bound to what
// progress_flag returns, so assigning to it in tick or close_solved_case changes that flag
// directly.
CaseScene::CaseScene(const char* class_name, const CaseContent& row)
    : Screen(class_name), content(row), progress(progress_flag(row.number)) {}

CaseScene::~CaseScene() = default;

bool CaseScene::init() {
  if (!Screen::init()) return false;
  engine::audio().play_effect(sounds::kOpening);
  hints_left = 2;
  minutes = 0;
  seconds = 0;
  time_left = static_cast<float>(content.settings.countdown);
  set_keypad_enabled(true);
  set_touch_enabled(true);
  read_window_size();

  add_room_and_cards();
  // This call is virtual and made from init, not the constructor, so a case class's override runs
  // here.
  add_suspect_sprites();
  add_outcome_sprites();

  // Started last because tick uses the timer label, backdrop and failed banner created above. The
  // row sets the pace, but each call takes one off time_left, so the countdown is a number of
  // ticks and equals seconds only at a pace of 1.
  schedule("tick", content.settings.tick_pace, [this](float dt) { tick(dt); });
  return true;
}

void CaseScene::add_room_and_cards() {
  const CaseContent& c = content;
  bg_sprite = add_sprite("bg_sprite", c.bg, design(at::kCentre));
  panel_sprite = add_sprite("panel_sprite", files::kPanel, design(at::kPanel));
  clue_sprite_1 = add_sprite("clue_sprite_1", c.clues[0], design(c.clue_points[0]));
  clue_sprite_2 = add_sprite("clue_sprite_2", c.clues[1], design(c.clue_points[1]));
  clue_sprite_3 = add_sprite("clue_sprite_3", c.clues[2], design(c.clue_points[2]));
  clue_sprite_4 = add_sprite("clue_sprite_4", c.clues[3], design(c.clue_points[3]));
  evidence_sprite = add_sprite("evidence_sprite", c.evidence, design(c.evidence_point));
  clue_icon_1 = add_sprite("clue_icon_1", c.clue_icons[0], design(at::kBarSlots[0]));
  clue_icon_2 = add_sprite("clue_icon_2", c.clue_icons[1], design(at::kBarSlots[1]));
  clue_icon_3 = add_sprite("clue_icon_3", c.clue_icons[2], design(at::kBarSlots[2]));
  clue_icon_4 = add_sprite("clue_icon_4", c.clue_icons[3], design(at::kBarSlots[3]));
  evidence_icon = add_sprite("evidence_icon", c.evidence_icon, design(at::kBarSlots[4]));

  new_evidence_badge = add_sprite("new_evidence_badge", files::kNewEvidence, design(c.badge_point));
  new_evidence_badge->set_scale(scale_x * 0, scale_y * 0);

  // The text is a literal separate from hints_left, which init sets to 2; change the starting
  // number in both places.
  hint_label = add_label("hint_label", "2", files::kFont, 30, design(at::kHintLabel), 5);
  hint_label->set_color(kWhite);

  hint_button = add_sprite("hint_button", files::kHintButton, design(at::kHintButton));
  const double factor = content.settings.hint_button_factor;
  hint_button->set_scale(static_cast<float>(scale_x * factor),
                         static_cast<float>(scale_y * factor));
  hint_button->set_visible(false);

  suspects_backdrop = add_sprite("suspects_backdrop", files::kSuspectsBackdrop, park_point);
  evidence_panel = add_sprite("evidence_panel", c.evidence_panel, park_point);
  criminal_card = add_sprite("criminal_card", c.criminal_card, place_design(left_wing_x, 384), 10);
  suspect_card = add_sprite("suspect_card", c.suspect_card, place_design(right_wing_x, 384));
}

void CaseScene::add_suspect_sprites() {
  const CaseContent& c = content;
  criminal_match_panel =
      add_sprite("criminal_match_panel", c.criminal_match_panel, place_design(left_wing_x, 384));
  suspect_match_panel =
      add_sprite("suspect_match_panel", c.suspect_match_panel, place_design(right_wing_x, 384));
  scan_panel = add_sprite("scan_panel", c.scan_panel, place_design(right_wing_x, 384));
  magnifier = add_sprite("magnifier", files::kMagnifier, place_design(right_wing_x, 384), 10);
  add_verdict_sprites();
  match_type_sprite = add_sprite("match_type_sprite", c.match_type, place_design(512, above_y), 1);
}

// Without the stamp, match_found_stamp stays null. The standard suspect_taps and criminal_card_tap
// use that pointer, so a case passing false must override suspect_taps with steps that leave it
// alone, as level_15 does.
void CaseScene::add_verdict_sprites(bool with_match_found_stamp) {
  if (with_match_found_stamp)
    match_found_stamp =
        add_sprite("match_found_stamp", files::kMatchFound, place_design(right_wing_x, 120));
  no_match_stamp =
      add_sprite("no_match_stamp", files::kNoMatchFound, place_design(right_wing_x, 120));
  arrest_button = add_sprite("arrest_button", files::kArrest, place_design(left_wing_x, 120), 10);
  officer_sprite = add_sprite("officer_sprite", content.officer, design(kLeftWing));
  jail_sprite = add_sprite("jail_sprite", files::kJail, place_design(250, above_y), 10);
}

void CaseScene::add_outcome_sprites() {
  solved_banner = add_sprite("solved_banner", files::kSolved, park_point, 20);
  failed_banner = add_sprite("failed_banner", files::kFailed, park_point, 20);
  level_button = add_sprite("level_button", files::kLevelButton, park_point, 20);
  const int countdown = content.settings.countdown;
  timer_label = add_label("timer_label", clock_text(countdown / 60, countdown % 60), files::kFont,
                          20, design(at::kTimerLabel));
  timer_label->set_color(kWhite);
}

// The decrement comes before the test, and zero does not yet lose: from 120 the first call shows
// 01:59, the 120th shows 00:00 and the 121st ends the case.
void CaseScene::tick(float) {
  time_left = time_left - 1;
  if (time_left < 0) {
    engine::log("game over");
    unschedule("tick");
    set_at(suspects_backdrop, at::kCentre);
    show_outcome(failed_banner);
    progress = 1;
    // A touch that ended shortly before may still have transparant waiting on its 4 s timer; this
    // flag makes that call return early.
    timed_out = 1;
    return;
  }
  // minutes keeps its fraction until the cast below cuts it off: 90 left gives 1.5, shown as 1,
  // and the remainder 30 completes 01:30. The inner cast is needed because % takes only integers.
  minutes = time_left / 60;
  seconds = static_cast<float>(static_cast<int>(time_left) % 60);
  timer_label->set_text(clock_text(static_cast<int>(minutes), static_cast<int>(seconds)));
}

std::vector<std::string> CaseScene::load_groups_for_input() const {
  return {load_groups::kCasesLater, load_groups::of_case_later(content.number)};
}

void CaseScene::back_key_pressed() {
  engine::Director::get().replace_scene(level_screen::scene());
}

// The criminal's match panel is the one scan sprite that the standard arrest_tap list leaves
// standing, so it goes here.
void CaseScene::level_casesolved() {
  close_solved_case({criminal_match_panel});
}

void CaseScene::close_solved_case(std::initializer_list<engine::Node*> jailed) {
  park(officer_sprite);
  park(jail_sprite);
  for (engine::Node* node : jailed) park(node);
  show_outcome(solved_banner);
  progress = 2;
}

// Clears what start_scan and the no-match slide brought in; the two cards are already back on
// their wings. A case that does not create these sprites must override this, as level_15 does.
void CaseScene::level_casefailed() {
  park(suspect_match_panel);
  magnifier->set_position(far_point);
  park(no_match_stamp);
  park(scan_panel);
  park(match_type_sprite);
  show_outcome(failed_banner);
}

void CaseScene::show_outcome(engine::Node* banner) const {
  set_at(banner, at::kCentre);
  set_at(level_button, at::kLevelButton);
}

// The button waits at park_point until show_outcome places it, so no separate outcome flag is
// tested.
void CaseScene::level_button_step() {
  if (!touched(level_button)) return;
  engine::audio().play_effect(sounds::kLevelButton);
  engine::Director::get().replace_scene(level_screen::scene());
}

void CaseScene::touches_began(const engine::TouchSet& touches) {
  // Must come first: the touched calls in the later steps take no point and rely on the one stored
  // here.
  take_touch(touches);
  level_button_step();
  // A case lost to the clock stays lost: only the level button (and the back key) still act.
  if (timed_out) return;
  // busy holds back only the item hits. The suspect taps need no phase check, because their
  // sprites wait out of view until transparant and the steps after it bring them in.
  if (busy == 0) item_hits();
  if (hints_left > 0) hint_step();
  suspect_taps();
}

void CaseScene::touches_moved(const engine::TouchSet& touches) {
  take_touch(touches);
}

void CaseScene::touches_ended(const engine::TouchSet& touches) {
  take_touch(touches);
  // Asked for on every release; transparant itself checks that all five items are found, so early
  // or repeated calls change nothing.
  schedule_once("transparant", 4.0, [this] { transparant(); });
  log_touch_point();
}

void CaseScene::set_at(engine::Node* node, engine::Point design_point) const {
  node->set_position(design(design_point));
}

void CaseScene::slide(engine::Node* node, double duration, engine::Point design_point) const {
  node->run_action(engine::move_to(duration, design(design_point)));
}

// The target is converted to a window point now, not when the delay ends.
void CaseScene::slide_later(engine::Node* node, double wait, double duration,
                            engine::Point design_point) const {
  node->run_action(
      engine::sequence_of(engine::delay(wait), engine::move_to(duration, design(design_point))));
}

}  // namespace casebook
