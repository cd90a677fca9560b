// The back key at every quarter second of a case's solved and failed paths: it always leads
// to the case select screen, and the case's flag holds only what the outcome steps wrote
// before it (2 once the solved banner showed, never anything on the failed path).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cases/case_content.h"
#include "tests/cases/case_play.h"

namespace casetest {
namespace {

// A touch of a path at a case second.
struct Step {
  double at;
  Spot where;
};

// A way through a case, as the taps it takes.
struct Path {
  std::vector<Step> steps;
  double solved_at;  // case second the flag becomes 2; negative when it never does
  double end;        // case second after which nothing more happens
};

// Five finds one second apart from 1 s, the evidence card at 9 s, a card at 9.5 s.
std::vector<Step> to_the_cards(const json& layout, Spot card) {
  std::vector<Step> steps;
  for (int item = 0; item < 5; ++item) steps.push_back({1.0 + item, item_spot(layout, item)});
  steps.push_back({9.0, kCentre});
  steps.push_back({9.5, card});
  return steps;
}

Path standard_solved(int n) {
  Path p{to_the_cards(opening_dump(n), kLeftCard), 22.8, 24};
  p.steps.push_back({19.8, kArrest});
  return p;
}

Path standard_failed(int n) {
  return {to_the_cards(opening_dump(n), kRightCard), -1, 23};
}

struct BackKeyCase {
  int n;
  bool solved;
};

void PrintTo(const BackKeyCase& c, std::ostream* os) {
  *os << "case " << c.n << (c.solved ? " solved" : " failed");
}

class BackKeyEverywhere : public ::testing::TestWithParam<BackKeyCase> {};

// One sim run per path: for each quarter second, open the case afresh (flag reset to 1),
// play the path up to that moment, press back, and read where the game went and the flags.
TEST_P(BackKeyEverywhere, LeavesForCaseSelectWithOnlyTheOutcomesFlag) {
  const BackKeyCase& c = GetParam();
  const Path path = c.solved ? standard_solved(c.n) : standard_failed(c.n);
  Script s;
  std::vector<double> moments;
  for (int quarter = 1; quarter * 0.25 <= path.end; ++quarter) {
    const double q = quarter * 0.25;
    moments.push_back(q);
    s.line("flag " + std::to_string(c.n) + " 1").open_case(c.n);
    for (const Step& step : path.steps)
      if (step.at <= q) s.until(step.at).tap(step.where);
    s.until(q).line("back").wait(0.1).dump("back " + std::to_string(quarter));
    // Whatever the case had pending ends with it: nothing reaches the screen it left.
    s.wait(4).dump("later " + std::to_string(quarter));
    s.line("tap 50 620").wait(0.1);  // home, so that the next round starts at the title
  }
  // The path itself, played to its end, reaches its outcome.
  s.line("flag " + std::to_string(c.n) + " 1").open_case(c.n);
  for (const Step& step : path.steps) s.until(step.at).tap(step.where);
  s.until(path.end).dump("outcome");
  const Play p = play(s);
  EXPECT_TRUE(at_spot(p.at("outcome"), c.solved ? "solved_banner" : "failed_banner", kCentre));

  for (std::size_t k = 0; k < moments.size(); ++k) {
    const double q = moments[k];
    SCOPED_TRACE("back at " + std::to_string(q) + " s");
    const int expected = path.solved_at >= 0 && q >= path.solved_at ? 2 : 1;
    for (const char* label : {"back ", "later "}) {
      const json& d = p.at(label + std::to_string(k + 1));
      EXPECT_EQ(d.at("scene"), "level_screen");
      for (int other = 1; other <= casebook::kCaseCount; ++other) {
        const int want = other == c.n ? expected : other == c.n - 1 ? 2 : 1;
        EXPECT_EQ(d.at("flags").at(other - 1), want) << "flag of case " << other;
      }
    }
    EXPECT_TRUE(simtest::events_of(p.at("later " + std::to_string(k + 1)), "scene").empty());
  }
}

std::vector<BackKeyCase> standard_paths() {
  std::vector<BackKeyCase> out;
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19})
    for (bool solved : {true, false}) out.push_back({n, solved});
  return out;
}

INSTANTIATE_TEST_SUITE_P(StandardCases, BackKeyEverywhere, ::testing::ValuesIn(standard_paths()),
                         [](const auto& row) {
                           return "case_" + std::to_string(row.param.n) +
                                  (row.param.solved ? "_solved" : "_failed");
                         });

}  // namespace
}  // namespace casetest
