// Case 1's other endings: the innocent suspect, both cards in one go, leaving mid-arrest.
#include <gtest/gtest.h>

#include "tests/cases/case_play.h"

namespace casetest {
namespace {

using simtest::effects;
using simtest::node;

// Picking the innocent suspect loses the case without touching its progress flag, whatever
// an earlier visit left there.
class InnocentSuspect : public ::testing::TestWithParam<int> {};

TEST_P(InnocentSuspect, FailsTwelveSecondsAfterTheTapFlagUntouched) {
  const int flag = GetParam();
  Script s;
  // The script writes the parameter into flag 1 before the case opens, and the dumps list it at
  // index 0 of "flags". The last check compares the two.
  s.line("flag 1 " + std::to_string(flag)).open_case1();
  reach_choice(s, opening_dump());
  // Every later time is an offset from this reading of the script's clock, so the checks do not
  // depend on how long reach_choice took to get here.
  const double t = s.now();
  s.flush().tap(kRightCard).dump("tap");
  // The dumps come in pairs around each change. The stamp is absent at 9.9 and in place at 10.3,
  // and the failed banner is absent at 11.9 and in place at 12.0, so coming early fails as surely
  // as coming late.
  s.until(t + 0.5).dump("0.5").until(t + 9.9).dump("9.9").until(t + 10.3).dump("10.3");
  s.until(t + 11.9).dump("11.9").until(t + 12.0).dump("12.0").until(t + 20).dump("20");
  const Play p = play(s);

  EXPECT_EQ(effects(p.at("tap")), std::vector<std::string>{"touch.mp3"});
  // Half a second after the tap the chosen suspect's panel is at the left card's spot, although
  // the tap was on the right card, and the scan panel has the right one.
  const json& in = p.at("0.5");
  EXPECT_TRUE(at_spot(in, "suspect_match_panel", kLeftCard));
  EXPECT_TRUE(at_spot(in, "scan_panel", kRightCard));
  EXPECT_TRUE(off_screen(in, "criminal_match_panel"));
  EXPECT_TRUE(off_screen(p.at("9.9"), "no_match_stamp"));

  const json& stamp = p.at("10.3");
  EXPECT_TRUE(at_spot(stamp, "no_match_stamp", kStamp));
  EXPECT_TRUE(off_screen(stamp, "match_found_stamp"));
  EXPECT_TRUE(off_screen(stamp, "arrest_button"));
  EXPECT_TRUE(off_screen(p.at("11.9"), "failed_banner"));

  const json& lost = p.at("12.0");
  EXPECT_TRUE(at_spot(lost, "failed_banner", kCentre));
  EXPECT_TRUE(at_spot(lost, "level_button", kLevelButton));
  EXPECT_TRUE(at_spot(lost, "magnifier", kFar));
  for (const char* gone :
       {"suspect_match_panel", "no_match_stamp", "scan_panel", "match_type_sprite"})
    EXPECT_TRUE(at_spot(lost, gone, kPark));
  EXPECT_TRUE(off_screen(lost, "solved_banner"));
  EXPECT_TRUE(off_screen(p.at("20"), "arrest_button"));
  // Eight seconds after the banner, a delayed write to the flag would show here as well.
  EXPECT_EQ(p.at("20").at("flags")[0], flag);
}

// Both values are needed: a stray write of 1 would go unseen if the flag were 1 already, and a
// stray write of 2 if it were 2.
INSTANTIATE_TEST_SUITE_P(EarlierFlag, InnocentSuspect, ::testing::Values(1, 2));

// The first card tapped is the player's one choice: a tap on the other card in the same
// moment, while neither has moved yet, counts for nothing.
struct BothCards {
  // Doubles as the test's name suffix, so it must be unique and hold nothing but letters, digits
  // and underscores, as GoogleTest demands.
  const char* name;
  Spot first, second;
  // Picks the set of checks below. It must agree with first: true goes with kLeftCard, false with
  // kRightCard.
  bool guilty_first;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BothCards. Without it a failure would print the struct's raw bytes.
void PrintTo(const BothCards& c, std::ostream* os) {
  *os << c.name;
}

class OneSuspectPerCase : public ::testing::TestWithParam<BothCards> {};

TEST_P(OneSuspectPerCase, SecondCardTapIsIgnored) {
  const BothCards& c = GetParam();
  Script s;
  s.open_case1();
  reach_choice(s, opening_dump());
  const double t = s.now();
  // No wait or until may come between the two taps, or the cards could have moved before the
  // second one.
  s.flush().tap(c.first).tap(c.second).dump("taps");
  s.until(t + 10.3).dump("10.3").until(t + 12.5).dump("12.5");
  const Play p = play(s);

  EXPECT_EQ(plays(p.at("taps"), "touch.mp3"), 1);
  const json& verdict = p.at("10.3");
  const json& end = p.at("12.5");
  EXPECT_EQ(end.at("flags")[0], 1);
  // In both branches the chosen panel ends up at kLeftCard. The losing signs are looked for at
  // 12.5 because a wrong choice shows its banner at 12.0; an ignored tap that still took effect
  // would be visible by then.
  if (c.guilty_first) {
    EXPECT_TRUE(at_spot(verdict, "match_found_stamp", kStamp));
    EXPECT_TRUE(at_spot(verdict, "arrest_button", kArrest));
    EXPECT_TRUE(at_spot(verdict, "criminal_match_panel", kLeftCard));
    EXPECT_TRUE(off_screen(verdict, "suspect_match_panel"));
    EXPECT_TRUE(off_screen(end, "no_match_stamp"));
    EXPECT_TRUE(off_screen(end, "failed_banner"));
  } else {
    EXPECT_TRUE(at_spot(verdict, "no_match_stamp", kStamp));
    EXPECT_TRUE(at_spot(verdict, "suspect_match_panel", kLeftCard));
    EXPECT_TRUE(off_screen(verdict, "criminal_match_panel"));
    EXPECT_TRUE(off_screen(end, "match_found_stamp"));
    EXPECT_TRUE(off_screen(end, "arrest_button"));
    EXPECT_TRUE(at_spot(end, "failed_banner", kCentre));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cards, OneSuspectPerCase,
    ::testing::Values(BothCards{"criminal_then_suspect", kLeftCard, kRightCard, true},
                      BothCards{"suspect_then_criminal", kRightCard, kLeftCard, false}),
    [](const auto& test) { return std::string(test.param.name); });

// Leaving between the arrest and the solved banner leaves the case unsolved.
TEST(CaseOneArrest, BackKeyBeforeTheBannerLeavesTheFlagUnwritten) {
  Script s;
  s.open_case1();
  reach_choice(s, opening_dump());
  const double c = s.now();
  // The arrest button is in place 10.3 seconds after the choice, so the tap on it waits until
  // then.
  s.tap(kLeftCard).until(c + 10.3).flush().tap(kArrest).dump("arrest");
  // Back comes 1.5 seconds after the arrest. The dump at 0.1 seconds checks the change of scene,
  // and the one 3 seconds later would catch a flag written by something still running from the
  // abandoned case.
  s.wait(1.5).line("back").wait(0.1).dump("left").wait(3).dump("later");
  const Play p = play(s);

  EXPECT_EQ(plays(p.at("arrest"), "jailsound.mp3"), 1);
  EXPECT_EQ(p.at("left").at("scene"), "level_screen");
  EXPECT_TRUE(simtest::effects(p.at("left")).empty());
  EXPECT_EQ(p.at("later").at("flags")[0], 1);
}

}  // namespace
}  // namespace casetest
