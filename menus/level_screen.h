// The case select screen: one case card at a time in the middle, next and back buttons to
// page through the twenty cards, a home button, and a lock icon over a card that may not be
// opened yet. Case 1 always opens; case K opens while case K-1's progress flag is 2.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "app/progress.h"
#include "app/screen.h"
#include "engine/texture_cache.h"

namespace casebook {

// The rows of the case select screen's paging tables.
namespace paging {

// Where a move sends a sprite.
enum class Spot { middle, next_spot, back_spot, park, far, lock_park };
// Which sprite a move acts on; cards and locks are picked relative to the page.
enum class Piece { card, lock, next, back };

struct Move {
  Piece piece;
  int offset;  // cards and locks: case number = page_index + offset
  Spot to;
};

// The moves for the pages first_page .. last_page, in order.
struct Row {
  int first_page, last_page;
  std::span<const Move> moves;
};

}  // namespace paging

// The unlock rule: case 1 always opens; case K opens while case K-1's progress flag is 2.
bool case_is_open(int number);

class level_screen final : public Screen {
 public:
  level_screen() : Screen("level_screen") {}

  // A new scene showing a new case select screen.
  static std::unique_ptr<engine::Scene> scene();
  // A new case select screen whose set-up ran, or null when the set-up failed.
  static std::unique_ptr<level_screen> create();

  // Set-up: asks for the interstitial, enables input, builds the sprites on card 1.
  bool init() override;
  // Runs the five touch steps in order: home, next, back, case 1, cases 2 to 20.
  void touches_began(const engine::TouchSet& touches) override;
  // Follows the touch.
  void touches_moved(const engine::TouchSet& touches) override;
  // Follows the touch and logs where it ended.
  void touches_ended(const engine::TouchSet& touches) override;
  // Back to the title screen, silently.
  void back_key_pressed() override;
  // A card leads to its case: the files every case's search draws and each open case's own;
  // next and back to the cards beside the one shown.
  std::vector<std::string> load_groups_for_input() const override;

  // Which card is shown: page p shows case card p + 1 (0 .. 19).
  int page_index = 0;
  engine::Sprite* select_bg = nullptr;
  // Indexed by case number 1 .. 20 (index 0 unused).
  std::array<engine::Sprite*, kCaseCount + 1> case_card{};
  // Indexed by case number 2 .. 20 (case 1 has no lock; indices 0 and 1 unused).
  std::array<engine::Sprite*, kCaseCount + 1> lock_icon{};
  engine::Sprite* next_button = nullptr;
  engine::Sprite* back_button = nullptr;
  engine::Sprite* home_button = nullptr;

 private:
  // Presses next: the press effect, the sound, then the forward row of the new page.
  void page_forward();
  // Presses back: the sound, the press effect, then the backward row of the new page.
  void page_backward();
  // Runs the row of a paging table that covers the current page_index.
  void apply(std::span<const paging::Row> table);
  // The window point of a spot.
  engine::Point point_of(paging::Spot spot) const;
  // The sprite a move acts on (null for a lock the case does not have).
  engine::Sprite* piece_of(const paging::Move& move) const;
  // Shrinks a button and lets it spring back.
  static void press_effect(engine::Sprite* button);
  // Leaves for case K's scene with the card sound.
  static void open_case(int case_number);
  // Expects the first pictures of the case shown, when it is open: a tap on its card is the
  // likeliest input, and its room is then decoded before it.
  void expect_shown_case();

  engine::TextureCache::ExpectedPictures expected_pictures_;
};

}  // namespace casebook
