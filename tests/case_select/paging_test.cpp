// Paging through the twenty cards: which card, buttons and lock icons the player sees after
// every press, for several sets of solved cases.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/case_select/select_script.h"

namespace select_test {
namespace {

using simtest::node;
using simtest::on_screen;

struct Progress {
  const char* name;
  std::vector<int> solved;
};

// Names the row in test output.
void PrintTo(const Progress& row, std::ostream* os) {
  *os << row.name;
}

std::vector<int> all_cases() {
  std::vector<int> v;
  for (int c = 1; c <= casebook::kCaseCount; ++c) v.push_back(c);
  return v;
}

class Paging : public ::testing::TestWithParam<Progress> {};

// Nineteen nexts then nineteen backs, with a dump after each press.
TEST_P(Paging, NineteenNextsAndBacksShowEachCardWithItsLockAndButtons) {
  const std::string script = open_select(GetParam().solved) + "dump\n" +
                             times(19, std::string(next_tap) + "dump\n") +
                             times(19, std::string(back_tap) + "dump\n");
  const simtest::SimRun run = run_ok(script);
  ASSERT_EQ(run.dumps.size(), 39u);

  for (std::size_t i = 0; i < run.dumps.size(); ++i) {
    const nlohmann::json& d = run.dumps[i];
    const int shown = i <= 19 ? static_cast<int>(i) + 1 : 39 - static_cast<int>(i);
    SCOPED_TRACE("dump " + std::to_string(i) + ", card " + std::to_string(shown));
    EXPECT_EQ(d.at("scene"), "level_screen");
    expect_card_shown(d, shown);

    const auto& next = node(d, "next_button");
    const auto& back = node(d, "back_button");
    if (shown < 20)
      EXPECT_TRUE(at(next, 950, 384));
    else
      EXPECT_TRUE(at(next, 20000, 20000));
    if (shown > 1)
      EXPECT_TRUE(at(back, 83, 384));
    else
      EXPECT_FALSE(on_screen(back));
    EXPECT_TRUE(on_screen(node(d, "home_button")));

    if (i == 0) continue;
    // Each press sounds once and opens nothing, even though the card that just moved to
    // the middle is tested on the same touch.
    EXPECT_EQ(simtest::effects(d), std::vector<std::string>{"touch.mp3"});
    EXPECT_TRUE(scenes_entered(d).empty());
    EXPECT_GE(node(d, i <= 19 ? "next_button" : "back_button").at("actions").get<int>(), 1);
  }
  // Back where it started, except that the back button has gone for good.
  EXPECT_TRUE(at(node(run.dumps.back(), "back_button"), 20000, 20000));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, Paging,
    ::testing::Values(Progress{"none_solved", {}}, Progress{"case_1_solved", {1}},
                      Progress{"open_card_after_locked_card", {2}},
                      Progress{"odd_cases_solved", {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}},
                      Progress{"runs_of_open_and_locked", {1, 2, 3, 7, 8, 12, 18, 19}},
                      Progress{"all_solved", all_cases()}),
    row_name<Progress>);

// The press effect shrinks the pressed button to 0.7 and brings it back to 1, absolute.
struct Press {
  const char* name;
  std::string before;
  const char* tap;
  const char* button;
};

// Names the row in test output.
void PrintTo(const Press& row, std::ostream* os) {
  *os << row.name;
}

class PressEffect : public ::testing::TestWithParam<Press> {};

TEST_P(PressEffect, ShrinksToSevenTenthsAndSpringsBack) {
  const Press& p = GetParam();
  const simtest::SimRun run =
      run_ok(open_select() + p.before + p.tap + "dump\nwait 0.2\ndump\nwait 0.25\ndump\n");
  ASSERT_EQ(run.dumps.size(), 3u);
  const auto scale = [&](int i) { return node(run.dumps[i], p.button).at("scale"); };
  EXPECT_EQ(node(run.dumps[0], p.button).at("actions"), 1);
  EXPECT_NEAR(scale(1)[0].get<double>(), 0.7, 0.03);
  EXPECT_NEAR(scale(1)[1].get<double>(), 0.7, 0.03);
  EXPECT_EQ(scale(2), nlohmann::json::array({1.0, 1.0}));
  EXPECT_EQ(node(run.dumps[2], p.button).at("actions"), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PressEffect,
                         ::testing::Values(Press{"next", "", next_tap, "next_button"},
                                           Press{"back", std::string(next_tap) + "wait 0.5\n",
                                                 back_tap, "back_button"}),
                         row_name<Press>);

}  // namespace
}  // namespace select_test
