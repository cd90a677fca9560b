/*
 * Runs case select as a small table-driven pager. A press of next or back changes page_index, then
 * apply() finds the row covering the new page and moves the few sprites that differ, through
 * piece_of() and point_of(). Sprites are created once in init() and afterwards only repositioned,
 * so each row relies on the layout the previous page left. The tables ignore progress and may put
 * a lock over an open case; the last step of touches_began() clears it within the same touch.
 */
#include "menus/level_screen.h"

#include <string>

#include "app/demo_class.h"
#include "app/load_groups.h"
#include "cases/case_content.h"
#include "cases/case_scenes.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "menus/hello_world.h"
#include "menus/menu_content.h"

namespace casebook {
namespace {

using paging::Move;
using paging::Piece;
using paging::Row;
using paging::Spot;

// Where a lock icon waits while its card is not in the middle (a raw window point).
constexpr engine::Point lock_park_point{2000, 20000};

// Pages count from 0 and cases from 1: with 20 cases the last page is 19, showing card 20.
constexpr int last_page = kCaseCount - 1;

// clang-format off

// Forward moves, for the page_index reached by pressing next. The card that is left takes
// its lock icon with it, so a lock only ever shows over the card it belongs to.
constexpr Move forward_first[] = {
    {Piece::back, 0, Spot::back_spot},
    {Piece::card, 0, Spot::park},
    {Piece::card, 1, Spot::middle},
    {Piece::lock, 1, Spot::middle},
};
// On reaching page 5, offset 0 is card 5, the one being left, and offset 1 is card 6, the one now
// shown.
constexpr Move forward_middle[] = {
    {Piece::card, 0, Spot::park},
    {Piece::lock, 0, Spot::lock_park},
    {Piece::card, 1, Spot::middle},
    {Piece::lock, 1, Spot::middle},
};
// Reaching the last page also sends the next button away, as no card follows.
constexpr Move forward_last[] = {
    {Piece::card, 0, Spot::park},
    {Piece::lock, 0, Spot::lock_park},
    {Piece::card, 1, Spot::middle},
    {Piece::lock, 1, Spot::middle},
    {Piece::next, 0, Spot::far},
};
// Ranges are inclusive and must cover each page next can reach without a gap: with 20 cases, 1,
// then 2 to 18, then 19. Page 0 needs no row because next cannot lead to it.
constexpr Row forward_table[] = {
    {1, 1, forward_first},
    {2, last_page - 1, forward_middle},
    {last_page, last_page, forward_last},
};

// Backward moves, for the page_index reached by pressing back. The card returned to gets
// its lock icon back; step 5 of the same touch parks it again when the case is open.
constexpr Move backward_first[] = {
    {Piece::next, 0, Spot::next_spot},
    {Piece::card, 2, Spot::park},
    {Piece::card, 1, Spot::middle},
    {Piece::lock, 1, Spot::middle},
    {Piece::lock, 2, Spot::lock_park},
};
// Going back, the card being left is at offset 2: on reaching page 5, card 7 parks and card 6
// returns to the middle.
constexpr Move backward_middle[] = {
    {Piece::card, 2, Spot::park},
    {Piece::card, 1, Spot::middle},
    {Piece::lock, 1, Spot::middle},
    {Piece::lock, 2, Spot::lock_park},
};
// Case 1 has no lock to bring back, so only lock 2 is parked. The back button leaves because no
// card comes before.
constexpr Move backward_last[] = {
    {Piece::card, 2, Spot::park},
    {Piece::card, 1, Spot::middle},
    {Piece::lock, 2, Spot::lock_park},
    {Piece::back, 0, Spot::far},
};
// With 20 cases the rows cover pages 18, 1 to 17, and 0. Back cannot lead to page 19, so it has no
// row.
constexpr Row backward_table[] = {
    {last_page - 1, last_page - 1, backward_first},
    {1, last_page - 2, backward_middle},
    {0, 0, backward_last},
};
// clang-format on

}  // namespace

std::unique_ptr<engine::Scene> level_screen::scene() {
  return engine::scene_with<level_screen>();
}

std::unique_ptr<level_screen> level_screen::create() {
  return engine::create_layer<level_screen>();
}

bool level_screen::init() {
  if (!Screen::init()) return false;
  DemoClass::Show_Intertitial_Ad();
  set_keypad_enabled(true);
  set_touch_enabled(true);
  read_window_size();

  select_bg = add_sprite("select_bg", case_select::kBackground.file,
                         place_design(case_select::kBackground.point));
  home_button = add_sprite("home_button", case_select::kHomeButton.file,
                           place_design(case_select::kHomeButton.point));
  // This layout must match page_index 0: card 1 in the middle, next in place, and the other cards,
  // back button and locks parked. The first forward row starts from it.
  case_card[1] = add_sprite("case_card_1", case_select::case_card(1), point_of(Spot::middle));
  for (int k = 2; k <= kCaseCount; ++k)
    case_card[k] =
        add_sprite("case_card_" + std::to_string(k), case_select::case_card(k), park_point);
  next_button = add_sprite("next_button", case_select::kNextButton.file, point_of(Spot::next_spot));
  back_button = add_sprite("back_button", case_select::kBackButton.file, park_point);
  for (int k = 2; k <= kCaseCount; ++k)
    lock_icon[k] =
        add_sprite("lock_icon_" + std::to_string(k), case_select::kLock.file, park_point);
  expect_shown_case();
  return true;
}

// Call this after page_index has settled, since the case is worked out from it. A locked case
// passes an empty list.
void level_screen::expect_shown_case() {
  const int shown = page_index + 1;
  expected_pictures_.expect(case_is_open(shown) ? case_first_pictures(shown)
                                                : std::vector<std::string>{});
}

// The steps don't return early, so later ones test the sprites where earlier ones left them.
// Paging must come before step 5, which removes a lock that paging has just placed over an open
// case.
void level_screen::touches_began(const engine::TouchSet& touches) {
  take_touch(touches);
  // 1. Home.
  if (touched(home_button)) {
    engine::audio().play_effect(case_select::kButtonSound);
    engine::Director::get().replace_scene(HelloWorld::scene());
  }
  // 2. Next.
  if (touched(next_button)) page_forward();
  // 3. Back.
  if (touched(back_button)) page_backward();
  // 4. Case 1 always opens.
  if (touched(case_card[1])) open_case(1);
  // 5. Case K opens while case K-1 is solved; its lock icon is then taken away.
  for (int k = 2; k <= kCaseCount; ++k) {
    // A locked case is skipped whole: its lock stays where paging put it and its card does not
    // respond.
    if (!case_is_open(k)) continue;
    lock_icon[k]->set_position(park_point);
    if (touched(case_card[k])) open_case(k);
  }
}

void level_screen::touches_moved(const engine::TouchSet& touches) {
  take_touch(touches);
}

void level_screen::touches_ended(const engine::TouchSet& touches) {
  take_touch(touches);
  log_touch_point();
}

// Only the value 2 unlocks: case 7 needs flag 6 to be exactly 2. Testing for case 1 first means
// flag 0 is never asked for.
bool case_is_open(int number) {
  return number == 1 || progress_flag(number - 1) == 2;
}

// The result depends on both progress and the page. On page 5, showing card 6, it adds cards 5 and
// 7; on page 0 the candidates are 0 and 2, and only 2 passes the range check.
std::vector<std::string> level_screen::load_groups_for_input() const {
  std::vector<std::string> groups{load_groups::kCases};
  for (int k = 1; k <= kCaseCount; ++k)
    if (case_is_open(k)) groups.push_back(load_groups::of_case(k));
  // Next and back bring in the cards beside the one shown (case 1's comes with the screen).
  for (const int card : {page_index, page_index + 2})
    if (card >= 2 && card <= kCaseCount) groups.push_back(load_groups::of_card(card));
  return groups;
}

void level_screen::back_key_pressed() {
  engine::Director::get().replace_scene(HelloWorld::scene());
}

void level_screen::page_forward() {
  press_effect(next_button);
  engine::audio().play_effect(case_select::kButtonSound);
  // A press on the last page steps to 20 and is put back to 19 before returning. No moves run,
  // though the effect and sound have already played.
  if (++page_index > last_page) {
    page_index = last_page;
    return;
  }
  apply(forward_table);
  expect_shown_case();
}

void level_screen::page_backward() {
  engine::audio().play_effect(case_select::kButtonSound);
  press_effect(back_button);
  // On page 0 the index drops to -1 and is restored to 0, so it stays in range for the lookups
  // that use it.
  if (--page_index < 0) {
    page_index = 0;
    return;
  }
  apply(backward_table);
  expect_shown_case();
}

// page_index must already hold the new page. The first covering row runs and ends the search; a
// page without a row moves nothing.
void level_screen::apply(std::span<const Row> table) {
  for (const Row& row : table) {
    if (page_index < row.first_page || page_index > row.last_page) continue;
    for (const Move& move : row.moves)
      if (engine::Sprite* sprite = piece_of(move)) sprite->set_position(point_of(move.to));
    return;
  }
}

// Spots on the visible layout are design points converted by place_design; the parking spots are
// returned unconverted.
engine::Point level_screen::point_of(Spot spot) const {
  switch (spot) {
    case Spot::middle:
      return place_design(case_select::kMiddle);
    case Spot::next_spot:
      return place_design(case_select::kNextButton.point);
    case Spot::back_spot:
      return place_design(case_select::kBackButton.point);
    case Spot::park:
      return park_point;
    case Spot::far:
      return far_point;
    case Spot::lock_park:
      return lock_park_point;
  }
  return park_point;
}

// The bounds keep the array lookups valid and yield null for case 1's lock, which apply() skips.
// An offset added to the tables is therefore ignored when it falls outside the cases.
engine::Sprite* level_screen::piece_of(const Move& move) const {
  const int k = page_index + move.offset;
  switch (move.piece) {
    case Piece::card:
      return k >= 1 && k <= kCaseCount ? case_card[k] : nullptr;
    case Piece::lock:
      return k >= 2 && k <= kCaseCount ? lock_icon[k] : nullptr;
    case Piece::next:
      return next_button;
    case Piece::back:
      return back_button;
  }
  return nullptr;
}

// The second step names full scale, 1.0, rather than undoing the first, so the button's resting
// scale is fixed here.
void level_screen::press_effect(engine::Sprite* button) {
  button->run_action(engine::sequence_of(engine::scale_to(0.2, 0.7f), engine::scale_to(0.2, 1.0f)));
}

// Does not check the lock itself: callers must pass case 1 or a case that case_is_open() accepts.
void level_screen::open_case(int case_number) {
  engine::audio().play_effect(case_select::kOpenSound);
  engine::Director::get().replace_scene(case_scene(case_number));
}

}  // namespace casebook
