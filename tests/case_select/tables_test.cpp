// The paging tables move by move: after each touch, every one of the screen's sprites is
// exactly where the forward and backward rows and the lock rule leave it.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/case_select/select_script.h"

namespace select_test {
namespace {

using Spot = std::pair<double, double>;
const Spot middle{512, 384};
const Spot next_spot{950, 384};
const Spot back_spot{83, 384};
const Spot park{2000, 2000};
const Spot lock_park{2000, 20000};
const Spot far{20000, 20000};

// The screen's sprites and page as the tables describe them, touch by touch.
struct Screen {
  std::vector<int> flags = std::vector<int>(casebook::kCaseCount, 1);
  int page = 0;
  std::map<std::string, Spot> at;

  // The picture the screen is built with.
  explicit Screen(const std::vector<int>& solved) {
    for (int c : solved) flags[c - 1] = 2;
    at["select_bg"] = middle;
    at["home_button"] = {50, 620};
    at["next_button"] = next_spot;
    at["back_button"] = park;
    at[card_name(1)] = middle;
    for (int k = 2; k <= casebook::kCaseCount; ++k) at[card_name(k)] = at[lock_name(k)] = park;
  }
  std::string card(int k) const { return card_name(k); }
  std::string lock(int k) const { return lock_name(k); }

  // A touch on the next button's spot: the row for the page reached, when the button is
  // there; the card left parks its lock icon too.
  void next() {
    if (at["next_button"] != next_spot) return;
    const int p = ++page;
    if (p == 1) {
      at["back_button"] = back_spot;
      at[card(1)] = park;
    } else {
      at[card(p)] = park;
      at[lock(p)] = lock_park;
    }
    at[card(p + 1)] = middle;
    at[lock(p + 1)] = middle;
    if (p == 19) at["next_button"] = far;
  }
  // A touch on the back button's spot: the row for the page reached, when the button is
  // there; the card returned to gets its lock icon back.
  void back() {
    if (at["back_button"] != back_spot) return;
    const int p = --page;
    if (p == 18) at["next_button"] = next_spot;
    at[card(p + 2)] = park;
    at[card(p + 1)] = middle;
    if (p > 0) at[lock(p + 1)] = middle;
    at[lock(p + 2)] = lock_park;
    if (p == 0) at["back_button"] = far;
  }
  // The lock rule that ends every touch: an open case's lock icon goes to park_point.
  void unlock() {
    for (int k = 2; k <= casebook::kCaseCount; ++k)
      if (flags[k - 2] == 2) at[lock(k)] = park;
  }
};

struct Progress {
  const char* name;
  std::vector<int> solved;
};

// Names the row in test output.
void PrintTo(const Progress& row, std::ostream* os) {
  *os << row.name;
}

class Tables : public ::testing::TestWithParam<Progress> {};

// n = next, b = back, x = a touch on nothing. Every row of both tables, returns to pages
// already visited in both directions, and touches where a parked button stood.
constexpr const char* tour = "xnnbnnnnnnnnnnnnnnnnnnnbnbbbbbbbbbbbbbbbbbbbbnnbbx";

TEST_P(Tables, EverySpriteEndsEachTouchWhereTheRowsPutIt) {
  Screen model(GetParam().solved);
  std::string script = open_select(GetParam().solved);
  for (const char* c = tour; *c; ++c) {
    const std::string point = *c == 'n' ? "950 384" : *c == 'b' ? "83 384" : "10 10";
    // The dump comes between the touch's start and its end: the moves are the start's work.
    script += "down " + point + "\ndump\nup " + point + "\nwait 0.5\n";
  }
  const simtest::SimRun run = run_ok(script);
  ASSERT_EQ(run.dumps.size(), std::string(tour).size());

  for (std::size_t i = 0; i < run.dumps.size(); ++i) {
    if (tour[i] == 'n') model.next();
    if (tour[i] == 'b') model.back();
    model.unlock();
    SCOPED_TRACE("touch " + std::to_string(i) + " '" + tour[i] + "', page " +
                 std::to_string(model.page));
    const nlohmann::json& d = run.dumps[i];
    ASSERT_EQ(d.at("scene"), "level_screen");
    ASSERT_EQ(d.at("nodes").size(), model.at.size());
    for (const auto& [name, spot] : model.at) {
      const nlohmann::json& n = simtest::node(d, name);
      EXPECT_TRUE(at(n, spot.first, spot.second))
          << name << " at " << n.at("x") << "," << n.at("y") << ", expected " << spot.first << ","
          << spot.second;
    }
    expect_card_shown(d, model.page + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Progress, Tables,
                         ::testing::Values(Progress{"none_solved", {}},
                                           Progress{"open_card_after_locked_card", {2, 5, 6}},
                                           Progress{"even_cases_solved",
                                                    {2, 4, 6, 8, 10, 12, 14, 16, 18}},
                                           Progress{"all_but_the_last_solved",
                                                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                                     15, 16, 17, 18, 19}}),
                         row_name<Progress>);

}  // namespace
}  // namespace select_test
