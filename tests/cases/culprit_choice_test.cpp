// Case 1's other endings: the innocent pick, both cards in one go, leaving mid-arrest.
#include <gtest/gtest.h>

#include "tests/cases/case_play.h"

namespace casetest {
namespace {

using simtest::effects;
using simtest::node;

// Picking the innocent person loses the case without touching its progress flag, whatever
// an earlier visit left there.
class InnocentPick : public ::testing::TestWithParam<int> {};

TEST_P(InnocentPick, FailsTwelveSecondsAfterTheTapFlagUntouched) {
  const int flag = GetParam();
  Script s;
  // The flag is set before the case is entered, so the case starts with the earlier visit's value
  // in place.
  s.line("flag 1 " + std::to_string(flag)).open_case1();
  reach_choice(s, opening_dump());
  // This is 9.5 s on the case clock; the later times are offsets from the pick.
  const double t = s.now();
  // The flush takes away the sounds of the search, so "tap" holds only what the pick itself
  // played.
  s.flush().tap(kRightCard).dump("tap");
  s.until(t + 0.25).dump("0.25").until(t + 0.5).dump("0.5");
  s.until(t + 9.9).dump("9.9").until(t + 10.15).dump("10.15").until(t + 10.3).dump("10.3");
  s.until(t + 11.9).dump("11.9").until(t + 12.0).dump("12.0").until(t + 20).dump("20");
  const Play p = play(s);

  EXPECT_EQ(effects(p.at("tap")), std::vector<std::string>{"touch.mp3"});
  // Half-way through the 0.5 s slides (the magnifier's 0.6 s one is 0.25 / 0.6 along).
  const json& halfway = p.at("0.25");
  // The midpoint of the card's place and the far side: (772 + 2500) / 2 = 1636. The other card
  // leaves to the left, (250 - 2500) / 2 = -1125.
  EXPECT_TRUE(at_spot(halfway, "suspect_card", {1636, 384}));
  EXPECT_TRUE(at_spot(halfway, "criminal_card", {-1125, 384}));
  EXPECT_TRUE(at_spot(halfway, "suspect_match_panel", {1375, 384}));
  EXPECT_TRUE(at_spot(halfway, "scan_panel", {1636, 384}));
  EXPECT_TRUE(at_spot(halfway, "match_type_sprite", {512, 1057.5}));
  EXPECT_TRUE(at_spot(halfway, "magnifier", {1762.5, 384}));
  const json& in = p.at("0.5");
  EXPECT_TRUE(at_spot(in, "suspect_match_panel", kLeftCard));
  EXPECT_TRUE(at_spot(in, "scan_panel", kRightCard));
  EXPECT_TRUE(off_screen(in, "criminal_match_panel"));
  EXPECT_TRUE(at_spot(p.at("9.9"), "no_match_stamp", {2500, 120}));
  // Half-way in, (2500 + 770) / 2 = 1635: the stamp still waits at 9.9 s and stands in place by
  // 10.3 s.
  EXPECT_TRUE(at_spot(p.at("10.15"), "no_match_stamp", {1635, 120}));
  EXPECT_TRUE(at_spot(p.at("10.15"), "magnifier", {720, 300}));

  const json& stamp = p.at("10.3");
  EXPECT_TRUE(at_spot(stamp, "no_match_stamp", kStamp));
  EXPECT_TRUE(off_screen(stamp, "match_found_stamp"));
  EXPECT_TRUE(off_screen(stamp, "arrest_button"));
  // Together with the 12.0 s check this brackets the loss to a tenth of a second.
  EXPECT_TRUE(off_screen(p.at("11.9"), "failed_banner"));

  const json& lost = p.at("12.0");
  EXPECT_TRUE(at_spot(lost, "failed_banner", kCentre));
  EXPECT_TRUE(at_spot(lost, "level_button", kLevelButton));
  EXPECT_TRUE(at_spot(lost, "magnifier", kFar));
  for (const char* gone :
       {"suspect_match_panel", "no_match_stamp", "scan_panel", "match_type_sprite"})
    EXPECT_TRUE(at_spot(lost, gone, kPark));
  EXPECT_TRUE(off_screen(lost, "solved_banner"));
  // Eight seconds after the loss there is still no arrest to make, and the flag keeps the value it
  // started with.
  EXPECT_TRUE(off_screen(p.at("20"), "arrest_button"));
  EXPECT_EQ(p.at("20").at("flags")[0], flag);
}

// Both values are needed: with 1 alone, a loss that reset a solved case to 1 would go unnoticed.
INSTANTIATE_TEST_SUITE_P(EarlierFlag, InnocentPick, ::testing::Values(1, 2));

// The first card tapped is the player's one choice: a tap on the other card, in the same
// moment or while it slides out, counts for nothing.
class OnePickPerCase : public ::testing::TestWithParam<CardPicks> {};

TEST_P(OnePickPerCase, SecondCardTapIsIgnored) {
  const CardPicks& c = GetParam();
  Script s;
  s.open_case1();
  reach_choice(s, opening_dump());
  const double t = s.now();
  // A gap of 0 puts both taps in the same frame, and 0.05 s is three frames. The dump between them
  // records where the other card is when the second tap comes and separates the sounds of the two
  // taps.
  s.flush().tap(c.first).wait(c.gap).dump("first").tap(c.second).dump("second");
  s.until(t + 10.3).dump("10.3").until(t + 12.5).dump("12.5");
  const Play p = play(s);

  EXPECT_EQ(plays(p.at("first"), "touch.mp3"), 1);
  // Fatal, because silence after a tap that missed the card would prove nothing.
  ASSERT_TRUE(second_tap_lands(p.at("first"), c));
  EXPECT_TRUE(effects(p.at("second")).empty());
  const json& verdict = p.at("10.3");
  const json& end = p.at("12.5");
  // Holds for either pick: the guilty one also needs a tap on the arrest button, which this script
  // never makes.
  EXPECT_EQ(end.at("flags")[0], 1);
  if (c.guilty_first) {
    EXPECT_TRUE(at_spot(verdict, "match_found_stamp", kStamp));
    EXPECT_TRUE(at_spot(verdict, "arrest_button", kArrest));
    EXPECT_TRUE(at_spot(verdict, "criminal_match_panel", kLeftCard));
    EXPECT_TRUE(off_screen(verdict, "suspect_match_panel"));
    // The other ending is checked at 12.5 s, past the 12 s at which an innocent pick loses, so a
    // second pick that had counted would have shown by then.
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

INSTANTIATE_TEST_SUITE_P(Cards, OnePickPerCase, ::testing::ValuesIn(kCardPicks), pick_name);

// Leaving between the arrest and the solved banner leaves the case unsolved.
TEST(CaseOneArrest, BackKeyBeforeTheBannerLeavesTheFlagUnwritten) {
  Script s;
  s.open_case1();
  reach_choice(s, opening_dump());
  const double c = s.now();
  // The arrest button is in place 10.3 s after the pick. Flushing only after that wait leaves just
  // the arrest's own events in the dump.
  s.tap(kLeftCard).until(c + 10.3).flush().tap(kArrest).dump("arrest");
  // "back" comes 1.5 s after the arrest, and "later" is taken 4.6 s after it, leaving time for a
  // flag write that outlived the scene to show.
  s.wait(1.5).line("back").wait(0.1).dump("left").wait(3).dump("later");
  const Play p = play(s);

  // Proves that the arrest tap registered; otherwise an unwritten flag would mean nothing.
  EXPECT_EQ(plays(p.at("arrest"), "jailsound.mp3"), 1);
  EXPECT_EQ(p.at("left").at("scene"), "level_screen");
  // Covers everything since the "arrest" dump: the 1.5 s of waiting as well as the way out.
  EXPECT_TRUE(simtest::effects(p.at("left")).empty());
  EXPECT_EQ(p.at("later").at("flags")[0], 1);
}

}  // namespace
}  // namespace casetest
