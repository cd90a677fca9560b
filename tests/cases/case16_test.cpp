// Case 16's own suspect phase: the sideways sweep, the criminal's card coming back as the
// stamp arrives, the arrest of the card itself and a solved screen clear of both.
#include <gtest/gtest.h>

#include "tests/cases/case_play.h"

namespace casetest {
namespace {

using simtest::node;

constexpr Spot kPanelGone{-2000, 384};

TEST(Case16, CriminalPathSweepsSidewaysAndJailsTheCard) {
  Script s;
  s.open_case(16);
  reach_choice(s, opening_dump(16));
  const double t = s.now();
  s.tap(kLeftCard);
  for (int leg = 0; leg < 8; ++leg) s.until(t + 1.8 + 0.8 * leg).dump("leg " + std::to_string(leg));
  s.until(t + 8.4).dump("8.4").until(t + 8.9).dump("8.9").until(t + 9.15).dump("9.15");
  s.until(t + 9.3).dump("9.3").until(t + 9.5).dump("9.5");
  s.until(t + 9.9).dump("9.9").until(t + 10.3).dump("10.3");
  s.flush().tap(kArrest).dump("arrest");
  const double a = s.now();
  s.until(a + 0.2).dump("jail").until(a + 3).dump("solved");
  const Play p = play(s);

  const double xs[8] = {720, 600, 800, 600, 800, 600, 800, 650};
  for (int leg = 0; leg < 8; ++leg)
    EXPECT_TRUE(at_spot(p.at("leg " + std::to_string(leg)), "magnifier", {xs[leg], 370}))
        << "leg " << leg + 1;
  EXPECT_NEAR(node(p.at("8.4"), "magnifier").at("scale")[0].get<double>(), 1.2, 1e-3);

  // Until 9 s the card is away and the panel in its place; then all three move together.
  EXPECT_TRUE(off_screen(p.at("8.9"), "criminal_card"));
  EXPECT_TRUE(at_spot(p.at("8.9"), "criminal_match_panel", kLeftCard));
  EXPECT_TRUE(off_screen(p.at("8.9"), "match_found_stamp"));
  const json& moving = p.at("9.15");
  EXPECT_NEAR(node(moving, "criminal_card").at("x").get<double>(), -2500 + 2750 * 0.3, 0.01);
  EXPECT_NEAR(node(moving, "criminal_match_panel").at("x").get<double>(), 250 - 2250 * 0.5, 0.01);
  EXPECT_NEAR(node(moving, "match_found_stamp").at("x").get<double>(), 2500 - 1730 * 0.5, 0.01);
  EXPECT_TRUE(at_spot(p.at("9.3"), "criminal_match_panel", kPanelGone));
  EXPECT_TRUE(at_spot(p.at("9.3"), "match_found_stamp", kStamp));
  EXPECT_TRUE(at_spot(p.at("9.5"), "criminal_card", kLeftCard));
  EXPECT_TRUE(off_screen(p.at("9.9"), "arrest_button"));
  EXPECT_TRUE(at_spot(p.at("10.3"), "arrest_button", kArrest));

  // The arrest places the card and the officer at once, then drops the jail in 0.2 s.
  const json& arrest = p.at("arrest");
  EXPECT_TRUE(at_spot(arrest, "criminal_card", kLeftCard));
  EXPECT_TRUE(at_spot(arrest, "officer_sprite", kRightCard));
  EXPECT_TRUE(at_spot(arrest, "criminal_match_panel", kPanelGone));
  EXPECT_TRUE(at_spot(p.at("jail"), "jail_sprite", kLeftCard));

  const json& solved = p.at("solved");
  EXPECT_TRUE(at_spot(solved, "solved_banner", kCentre));
  for (const char* gone :
       {"criminal_card", "criminal_match_panel", "officer_sprite", "jail_sprite"})
    EXPECT_TRUE(at_spot(solved, gone, kPark)) << gone;
  EXPECT_EQ(solved.at("flags")[15], 2);
}

TEST(Case16, SuspectPanelLeavesAsTheNoMatchStampComes) {
  Script s;
  s.open_case(16);
  reach_choice(s, opening_dump(16));
  const double t = s.now();
  s.tap(kRightCard);
  s.until(t + 9.9).dump("9.9").until(t + 10.3).dump("10.3").until(t + 12).dump("12");
  const Play p = play(s);

  EXPECT_TRUE(at_spot(p.at("9.9"), "suspect_match_panel", kLeftCard));
  EXPECT_TRUE(at_spot(p.at("10.3"), "suspect_match_panel", kPanelGone));
  EXPECT_TRUE(at_spot(p.at("10.3"), "no_match_stamp", kStamp));
  EXPECT_TRUE(off_screen(p.at("10.3"), "criminal_card"));
  EXPECT_TRUE(at_spot(p.at("12"), "failed_banner", kCentre));
  EXPECT_EQ(p.at("12").at("flags")[15], 1);
}

}  // namespace
}  // namespace casetest
