// What the game says an input can need: the load groups of the screens the running one leads
// to, by the unlock rule of case select.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/entry.h"
#include "app/progress.h"
#include "engine/director.h"
#include "menus/level_screen.h"

namespace {

using Groups = std::vector<std::string>;

// A one-finger tap at a design point on the 1024 x 768 frame.
void tap(float x, float y) {
  const int id = 0;
  const float fx = x, fy = 768 - y;
  casebook::touches_began(1, &id, &fx, &fy);
  casebook::touches_ended(1, &id, &fx, &fy);
  for (int i = 0; i < 6; ++i) casebook::frame_with_delta(1.0 / 60);
}

std::string scene() {
  const engine::Layer* layer = engine::Director::get().running_layer();
  return layer ? layer->class_name() : "";
}

TEST(LoadGroups, EachScreenNamesTheGroupsItsInputsCanLeadTo) {
  casebook::surface_created(1024, 768);
  casebook::frame_with_delta(1.0 / 60);
  ASSERT_EQ(scene(), "HelloWorld");
  EXPECT_EQ(casebook::load_groups_for_input(), (Groups{"select"}));

  tap(696, 323);  // Play
  ASSERT_EQ(scene(), "level_screen");
  EXPECT_EQ(casebook::load_groups_for_input(), (Groups{"cases", "case-1", "card-2"}));
  // Solving a case opens the next one at once, as its card's touch test reads the flags.
  casebook::progress_flag(1) = 2;
  casebook::progress_flag(2) = 2;
  casebook::progress_flag(7) = 2;
  casebook::progress_flag(20) = 2;
  EXPECT_EQ(casebook::load_groups_for_input(),
            (Groups{"cases", "case-1", "case-2", "case-3", "case-8", "card-2"}));
  // Next and back bring in the cards beside the one shown.
  tap(950, 384);
  EXPECT_EQ(casebook::load_groups_for_input(),
            (Groups{"cases", "case-1", "case-2", "case-3", "case-8", "card-3"}));
  tap(950, 384);
  EXPECT_EQ(casebook::load_groups_for_input(),
            (Groups{"cases", "case-1", "case-2", "case-3", "case-8", "card-2", "card-4"}));
  tap(83, 384);
  tap(83, 384);

  tap(512, 384);  // case 1's card
  ASSERT_EQ(scene(), "level_1");
  EXPECT_EQ(casebook::load_groups_for_input(), (Groups{"cases-later", "case-1-later"}))
      << "any input may end the search";
}

TEST(UnlockRule, CaseOneAlwaysOpensAndCaseKWhileCaseKMinusOneIsSolved) {
  struct Row {
    std::vector<int> solved;
    std::vector<int> open;
  };
  const Row rows[] = {
      {{}, {1}},
      {{1}, {1, 2}},
      {{2}, {1, 3}},  // a solved case opens only the next
      {{1, 2, 3}, {1, 2, 3, 4}},
      {{19, 20}, {1, 20}},  // nothing past the last case
  };
  for (const Row& row : rows) {
    for (int k = 1; k <= casebook::kCaseCount; ++k) casebook::progress_flag(k) = 1;
    for (int k : row.solved) casebook::progress_flag(k) = 2;
    std::vector<int> open;
    for (int k = 1; k <= casebook::kCaseCount; ++k)
      if (casebook::case_is_open(k)) open.push_back(k);
    EXPECT_EQ(open, row.open) << ::testing::PrintToString(row.solved);
  }
}

}  // namespace
