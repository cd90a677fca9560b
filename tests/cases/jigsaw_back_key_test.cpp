// The back key at every quarter second of the jigsaw cases' solved and failed paths, the
// jigsaw included: always the case select screen, and the case's flag only as the outcome
// wrote it (2 once the solved banner showed, never on the failed path). Nothing the case had
// pending reaches the screen after.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cases/jigsaw_play.h"

namespace casetest {
namespace {

// A touch of a path at a case second: a tap, or a drag when it has an end point.
struct Step {
  double at;
  Spot from;
  std::optional<Spot> to;
};

struct JigsawPath {
  const char* name;
  int n;
  bool guilty;       // the criminal is picked (case 15) or chosen (case 20)
  double solved_at;  // case second the flag becomes 2; negative when it never does
  double end;        // case second after which nothing more happens
};

void PrintTo(const JigsawPath& b, std::ostream* os) {
  *os << b.name;
}

// Finds at 1 .. 5 s and the evidence card at 9 s. Case 15: parts at 9.5 .. 11.5 s, the
// suspects in at 13 s, the pick at 13 s, the arrest at 13.5 s. Case 20: the card at 9.5 s,
// parts at 10 .. 12 s, the verdict at 13 s, the arrest at 13.75 s (the button is in at 13.6 s).
std::vector<Step> path_steps(const JigsawPath& b) {
  const json& layout = jigsaw_layout(b.n);
  const Spot card = b.guilty ? kLeftCard : kRightCard;
  std::vector<Step> steps;
  for (int item = 0; item < 5; ++item)
    steps.push_back({1.0 + item, item_spot(opening_dump(b.n), item), {}});
  steps.push_back({9.0, kCentre, {}});
  const double first_part = b.n == 15 ? 9.5 : 10.0;
  if (b.n == 20) steps.push_back({9.5, card, {}});
  for (int k = 1; k <= 5; ++k)
    steps.push_back(
        {first_part + 0.5 * (k - 1), pick_spot(layout, k), box_of(layout, target(k)).centre()});
  if (b.n == 15) steps.push_back({13.0, card, {}});
  if (b.guilty) steps.push_back({b.n == 15 ? 13.5 : 13.75, kArrest, {}});
  return steps;
}

class JigsawBackKey : public ::testing::TestWithParam<JigsawPath> {};

TEST_P(JigsawBackKey, LeavesForCaseSelectWithOnlyTheOutcomesFlag) {
  const JigsawPath& b = GetParam();
  const std::vector<Step> steps = path_steps(b);
  const std::string reset = "flag " + std::to_string(b.n) + " 1";
  auto take = [](Script& s, const Step& step) {
    s.until(step.at);
    if (step.to)
      s.down(step.from).move(*step.to).up(*step.to);
    else
      s.tap(step.from);
  };
  Script s;
  std::vector<double> moments;
  for (int quarter = 1; quarter * 0.25 <= b.end; ++quarter) {
    const double q = quarter * 0.25;
    moments.push_back(q);
    s.line(reset).open_case(b.n);
    for (const Step& step : steps)
      if (step.at <= q) take(s, step);
    s.until(q).line("back").wait(0.1).dump("back " + std::to_string(quarter));
    s.wait(4).dump("later " + std::to_string(quarter));
    s.line("tap 50 620").wait(0.1);  // home, so that the next round starts at the title
  }
  // The path itself, played to its end, reaches its outcome.
  s.line(reset).open_case(b.n);
  for (const Step& step : steps) take(s, step);
  s.until(b.end).dump("outcome");
  const Play p = play(s);
  EXPECT_TRUE(at_spot(p.at("outcome"), b.guilty ? "solved_banner" : "failed_banner", kCentre));

  for (std::size_t k = 0; k < moments.size(); ++k) {
    SCOPED_TRACE("back at " + std::to_string(moments[k]) + " s");
    const int expected = b.solved_at >= 0 && moments[k] >= b.solved_at ? 2 : 1;
    for (const char* label : {"back ", "later "}) {
      const json& d = p.at(label + std::to_string(k + 1));
      EXPECT_EQ(d.at("scene"), "level_screen");
      EXPECT_EQ(d.at("flags").at(b.n - 1), expected);
    }
    EXPECT_TRUE(simtest::events_of(p.at("later " + std::to_string(k + 1)), "scene").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, JigsawBackKey,
                         ::testing::Values(JigsawPath{"case_15_solved", 15, true, 16.5, 17},
                                           JigsawPath{"case_15_failed", 15, false, -1, 16},
                                           JigsawPath{"case_20_solved", 20, true, 16.75, 17.5},
                                           JigsawPath{"case_20_failed", 20, false, -1, 16}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace casetest
