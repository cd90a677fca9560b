// Opening cases: case 1 always, case K only once case K-1 is solved; a locked card ignores
// touches without a sound.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/case_select/select_script.h"

namespace select_test {
namespace {

using simtest::node;
using simtest::on_screen;

struct Opening {
  const char* name;
  std::vector<int> solved;
  int card;
};

// Names the row in test output.
void PrintTo(const Opening& row, std::ostream* os) {
  *os << row.name;
}

class OpenCard : public ::testing::TestWithParam<Opening> {};

TEST_P(OpenCard, TouchOnAnOpenCardPlaysTheClickAndOpensItsCase) {
  const Opening& o = GetParam();
  const simtest::SimRun run = run_ok(open_select(o.solved) + times(o.card - 1, next_tap) +
                                     "dump\n" + card_tap + settle + "dump\n");
  ASSERT_EQ(run.dumps.size(), 2u);
  expect_card_shown(run.dumps[0], o.card);
  expect_case_opened(run.dumps[1], o.card);
}

INSTANTIATE_TEST_SUITE_P(Cards, OpenCard,
                         ::testing::Values(Opening{"case_1_with_nothing_solved", {}, 1},
                                           Opening{"case_2_after_case_1", {1}, 2},
                                           Opening{"case_10_after_case_9", {9}, 10},
                                           Opening{"case_20_after_case_19", {19}, 20}),
                         row_name<Opening>);

// With nothing solved every card from 2 on shows its lock, and touches on it, in the middle
// or near its edge, give no sound and no scene change.
TEST(LockedCards, IgnoreTouchesSilently) {
  std::string script = open_select();
  for (int k = 2; k <= casebook::kCaseCount; ++k)
    script += std::string(next_tap) + "dump\n" + card_tap + "tap 300 200\n" + settle + "dump\n";
  const simtest::SimRun run = run_ok(script);
  ASSERT_EQ(run.dumps.size(), 38u);
  for (int k = 2; k <= casebook::kCaseCount; ++k) {
    SCOPED_TRACE("card " + std::to_string(k));
    const nlohmann::json& before = run.dumps[2 * (k - 2)];
    const nlohmann::json& after = run.dumps[2 * (k - 2) + 1];
    expect_card_shown(before, k);
    EXPECT_TRUE(simtest::effects(after).empty());
    EXPECT_TRUE(scenes_entered(after).empty());
    EXPECT_EQ(after.at("scene"), "level_screen");
    expect_card_shown(after, k);
  }
}

// The card the touch lands on really is that wide: a touch away from its centre counts.
TEST(CardHitArea, CardsAreTouchableAwayFromTheirCentre) {
  const simtest::SimRun run =
      run_ok(open_select({1}) + "dump\n" + next_tap + "tap 300 200\n" + settle + "dump\n");
  ASSERT_EQ(run.dumps.size(), 2u);
  const auto& box = node(run.dumps[0], "case_card_2").at("box");
  ASSERT_LT(box[0].get<double>(), box[2].get<double>()) << "the card images have no size";
  EXPECT_EQ(run.dumps[1].at("scene"), "level_2");
}

// Case 2 solved, case 1 not: card 2 is locked, card 3 is open. Paging from card 2 to card 3
// must not leave card 2's lock over card 3; paging back shows it again.
TEST(LockDisplay, OpenCardAfterALockedCardShowsNoLock) {
  const simtest::SimRun run =
      run_ok(open_select({2}) + next_tap + "dump\n" + next_tap + "dump\n" + back_tap + "dump\n" +
             next_tap + "dump\n" + card_tap + settle + "dump\n");
  ASSERT_EQ(run.dumps.size(), 5u);
  EXPECT_EQ(cases_on_screen(run.dumps[0], true), std::vector<int>{2});
  EXPECT_EQ(cases_on_screen(run.dumps[1], true), std::vector<int>{});
  EXPECT_FALSE(on_screen(node(run.dumps[1], "lock_icon_2")));
  EXPECT_EQ(cases_on_screen(run.dumps[2], true), std::vector<int>{2});
  EXPECT_TRUE(at(node(run.dumps[2], "lock_icon_2"), 512, 384));
  EXPECT_EQ(cases_on_screen(run.dumps[3], true), std::vector<int>{});
  expect_case_opened(run.dumps[4], 3);
}

// Only the start of a touch is tested: a touch that slides onto a control does nothing, and
// one that starts on a control acts at once, wherever it ends.
struct Slide {
  const char* name;
  const char* touch;
  int opens;                        // the case opened, or 0 when the screen stays
  std::vector<std::string> sounds;  // when the screen stays
  int card_shown;                   // when the screen stays
};

// Names the row in test output.
void PrintTo(const Slide& row, std::ostream* os) {
  *os << row.name;
}

class TouchStart : public ::testing::TestWithParam<Slide> {};

TEST_P(TouchStart, OnlyWhereATouchBeginsCounts) {
  const Slide& t = GetParam();
  const simtest::SimRun run = run_ok(open_select() + "dump\n" + t.touch + settle + "dump\n");
  ASSERT_EQ(run.dumps.size(), 2u);
  const nlohmann::json& d = run.dumps[1];
  if (t.opens) {
    expect_case_opened(d, t.opens);
    return;
  }
  EXPECT_EQ(d.at("scene"), "level_screen");
  EXPECT_TRUE(scenes_entered(d).empty());
  EXPECT_EQ(simtest::effects(d), t.sounds);
  expect_card_shown(d, t.card_shown);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, TouchStart,
    ::testing::Values(Slide{"begins_on_card_1_not_ended", "down 512 384\n", 1, {}, 0},
                      Slide{
                          "slides_onto_card_1", "down 10 10\nmove 512 384\nup 512 384\n", 0, {}, 1},
                      Slide{"slides_onto_next", "down 10 10\nmove 950 384\nup 950 384\n", 0, {}, 1},
                      Slide{"begins_on_next_ends_away",
                            "down 950 384\nmove 10 10\nup 10 10\n",
                            0,
                            {"touch.mp3"},
                            2}),
    row_name<Slide>);

// The flags are read afresh at every entry: a case that is no longer solved locks the next
// card again.
TEST(LockDisplay, CardLocksAgainWhenItsPredecessorIsNoLongerSolved) {
  const simtest::SimRun run =
      run_ok(open_select({1}) + next_tap + "dump\n" + home_tap + settle + "flag 1 1\n" +
             open_select() + next_tap + "dump\n" + card_tap + settle + "dump\n");
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_TRUE(cases_on_screen(run.dumps[0], true).empty());
  EXPECT_EQ(cases_on_screen(run.dumps[1], true), std::vector<int>{2});
  EXPECT_TRUE(simtest::effects(run.dumps[2]).empty());
  EXPECT_EQ(run.dumps[2].at("scene"), "level_screen");
}

}  // namespace
}  // namespace select_test
