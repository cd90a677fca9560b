// Case 1 played to its solution from the case select screen, with its timeline.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cases/case_play.h"

namespace casetest {
namespace {

using simtest::effects;
using simtest::logs;
using simtest::node;

// One run of the whole solved path, shared by the tests below. The case clock starts when
// the scene does; items are found at 1, 2, 3, 4 and 5 s, the panel opens at 9 s, the
// criminal card is tapped at 9.5 s (c) and the arrest at c + 10.3 s (a).
class SolvedPath : public ::testing::Test {
 protected:
  static constexpr double c = 9.5;
  static constexpr double a = c + 10.3;

  // googletest calls this once, before the suite's first test. The steps are collected in s and
  // played in one go at the end, so the tests themselves run nothing: they compare dumps stored
  // under labels. Times given to until count from the scene's start and must rise down the script.
  static void SetUpTestSuite() {
    const json& layout = opening_dump();
    Script s;
    s.open_case1().dump("open");
    s.until(0.9).dump("0.9").until(1.0).dump("1.0");
    s.tap(item_spot(layout, 0)).dump("hit 1");
    s.until(1.5).dump("1.5").until(2.0).dump("2.0");
    // Item 0 was tapped at 1 s above, so this covers the other four: item 4 is tapped at 1.0 + 4 =
    // 5 s. The dump "2.0" is taken before the tap on item 1, which is why it still shows one find.
    for (int item = 1; item < 5; ++item) s.until(1.0 + item).tap(item_spot(layout, item));
    s.dump("hit 5").until(6.0).dump("6.0").until(7.0).dump("7.0");
    // The last find at 5 s plus the 4 s pause gives 9 s. The pair 8.9 and 9.0 brackets that
    // moment, so a phase that starts early or late is caught.
    s.until(8.9).dump("8.9").until(9.0).dump("9.0");
    s.tap(kCentre)
        .dump("panel tapped")
        .until(9.25)
        .dump("cards halfway")
        .until(9.5)
        .dump("cards in");
    // The clock stands at 9.5 s here, which is c, and the cards have just reached their places.
    // Moving this tap means changing the constant c as well.
    s.tap(kLeftCard).dump("c");
    // The offsets must stay in rising order. std::to_string writes six decimals, so 0.25 is stored
    // as "c+0.250000"; at_c builds its key the same way, and a test can ask for just the offsets
    // listed here.
    for (double dt : {0.25, 0.5, 0.6, 1.8, 2.6, 3.4, 4.2, 5.0, 5.8, 6.6, 7.4, 8.4, 8.9, 9.15, 9.3,
                      9.4, 9.9, 10.15, 10.3})
      s.until(c + dt).dump("c+" + std::to_string(dt));
    // The loop above ended at c + 10.3, which is a, so the tap needs no until of its own. These
    // labels are typed by hand and are read through at, not at_c.
    s.tap(kArrest).dump("a").until(a + 0.15).dump("a+0.15").until(a + 0.3).dump("a+0.3");
    s.until(a + 2.9).dump("a+2.9");
    // The long wait to 30 s gives the countdown time to show whether it really stopped at 9 s.
    s.until(a + 3.0).dump("a+3.0").until(30).dump("30");
    // The short wait lets the scene change take effect before the next dump reads the scene's
    // name.
    s.tap(kLevelButton).dump("level button").wait(0.1).dump("select");
    // The first tap turns the page to case 2's card, which then stands at the centre, where the
    // second tap opens it.
    s.line("tap 950 384").dump("page 2").line("tap 512 384").wait(0.1).dump("case 2");
    // The result is kept on the heap through a static pointer because googletest builds a new
    // fixture object for each test. TearDownTestSuite frees it.
    run = new Play(play(s));
  }
  static void TearDownTestSuite() {
    delete run;
    run = nullptr;
  }
  // The reference points into the shared run, so it holds until TearDownTestSuite.
  static const json& at(const std::string& label) { return run->at(label); }
  static const json& at_c(double dt) { return run->at("c+" + std::to_string(dt)); }

  static Play* run;
};

// Null until SetUpTestSuite has filled it, so at and at_c may be called from test bodies but not
// from static initialisers.
Play* SolvedPath::run = nullptr;

TEST_F(SolvedPath, OpensWithTheRoomTheBarAndTheFullClock) {
  const json& d = at("open");
  EXPECT_EQ(d.at("scene"), "level_1");
  EXPECT_EQ(plays(d, "Finger_Cut_Sond.mp3"), 1);
  EXPECT_EQ(node(d, "timer_label").at("text"), "02:00");
  EXPECT_EQ(node(d, "hint_label").at("text"), "2");
  for (const char* item : kItems) EXPECT_TRUE(simtest::on_screen(node(d, item))) << item;
  for (const char* icon : kIcons) EXPECT_EQ(node(d, icon).at("opacity"), 255) << icon;
  // These sprites already exist at the start and wait outside the view, so later steps move them
  // in.
  for (const char* away : {"suspects_backdrop", "evidence_panel", "criminal_card", "suspect_card",
                           "solved_banner", "failed_banner", "level_button"})
    EXPECT_TRUE(off_screen(d, away));
}

// A sprite caught on its way, where it should be at that moment.
struct Moving {
  const char* name;
  Spot at;
};

// Every role of case 1 as set-up leaves it: its file or text, where it waits and its z-order.
constexpr Role kRoles[] = {
    {"bg_sprite", "level-1-bg.png", {512, 384}, 0},
    {"panel_sprite", "panel.png", {512, 50}, 0},
    {"clue_sprite_1", "level-1-obb-1.png", {467, 93}, 0},
    {"clue_sprite_2", "level-1-obb-2.png", {333, 254}, 0},
    {"clue_sprite_3", "level-1-obb-3.png", {1000, 407}, 0},
    {"clue_sprite_4", "level-1-obb-4.png", {381, 150}, 0},
    {"evidence_sprite", "level-1-evidence.png", {758, 386}, 0},
    {"clue_icon_1", "level-1-obb-1.png", {250, 40}, 0},
    {"clue_icon_2", "level-1-obb-2.png", {383, 40}, 0},
    {"clue_icon_3", "level-1-panel-obb-3.png", {515, 40}, 0},
    {"clue_icon_4", "level-1-panel-obb-4.png", {647, 40}, 0},
    {"evidence_icon", "level-1-panel-evidence.png", {771, 40}, 0},
    {"new_evidence_badge", "new-evidence.png", {758, 386}, 0},
    {"hint_label", "2", {980, 40}, 5},
    {"hint_button", "Icon-Small.png", {980, 37}, 0, false},
    {"suspects_backdrop", "suspects-bg.png", kPark, 0},
    {"evidence_panel", "level-1-evidence-panel.png", kPark, 0},
    {"criminal_card", "level-1-criminal.png", {-2500, 384}, 10},
    {"suspect_card", "level-1-suspect.png", {2500, 384}, 0},
    {"criminal_match_panel", "level-1-criminal-match-evidence-panel.png", {-2500, 384}, 0},
    {"suspect_match_panel", "level-1-suspect-match-evidence-panel.png", {2500, 384}, 0},
    {"scan_panel", "level-1-evidence-scan-panel.png", {2500, 384}, 0},
    {"magnifier", "magnifying-glass.png", {2500, 384}, 10},
    {"match_found_stamp", "match-found.png", {2500, 120}, 0},
    {"no_match_stamp", "no-match-found.png", {2500, 120}, 0},
    {"arrest_button", "arreste.png", {-2500, 120}, 10},
    {"officer_sprite", "male-officer.png", {-2500, 384}, 0},
    {"jail_sprite", "jail.png", {250, 1500}, 10},
    {"match_type_sprite", "match-pawprint.png", {512, 1500}, 1},
    {"solved_banner", "congratulations-case-solved.png", kPark, 20},
    {"failed_banner", "case-failed.png", kPark, 20},
    {"level_button", "level.png", kPark, 20},
    {"timer_label", "02:00", {40, 40}, 0},
};

TEST_F(SolvedPath, SetUpPlacesEveryRole) {
  const json& d = at("open");
  // The hint's touch area hidden; drawn by z-order, then in the order of adding: the
  // backdrop covers the room once shown.
  expect_roles(d, kRoles);
  for (const Role& r : kRoles) {
    SCOPED_TRACE(r.name);
    // The badge starts shrunk to nothing at its place in the room instead of waiting off screen.
    // Wrapping the literal in std::string makes this a comparison of text.
    const double scale = r.name == std::string("new_evidence_badge") ? 0 : 1;
    EXPECT_EQ(node(d, r.name).at("scale"), json::array({scale, scale}));
  }
}

TEST_F(SolvedPath, ClockLosesOneSecondPerSecond) {
  EXPECT_EQ(node(at("0.9"), "timer_label").at("text"), "02:00");
  EXPECT_EQ(node(at("1.0"), "timer_label").at("text"), "01:59");
  // Eight whole seconds have passed at 8.9 s: 120 - 8 = 112 s, shown as 01:52.
  EXPECT_EQ(node(at("8.9"), "timer_label").at("text"), "01:52");
}

TEST_F(SolvedPath, FoundItemFliesToItsIconAndTheIconFades) {
  const json& hit = at("hit 1");
  // The list is compared whole. The opening sound belongs to the dump "open" and does not appear
  // again here.
  EXPECT_EQ(effects(hit), std::vector<std::string>{"Change_Sound.mp3"});
  const Spot touched = item_spot(opening_dump(), 0);
  EXPECT_EQ(logs(hit).back(), "x=" + std::to_string(touched.x) + ",y=" + std::to_string(touched.y));
  // An ASSERT, since the checks below look the effect up and mean nothing without it.
  ASSERT_EQ(count_named(hit, "found_effect"), 1);
  EXPECT_TRUE(at_spot(hit, "found_effect", {467, 93}));
  EXPECT_EQ(node(hit, "found_effect").at("z"), 5);

  // Half a second after the tap the flight is over: the sprite is hidden on its icon but not yet
  // parked, and the icon has not faded. Both have happened by 2.0 s.
  const json& mid = at("1.5");
  EXPECT_TRUE(at_spot(mid, "clue_sprite_1", {250, 40}));
  EXPECT_FALSE(node(mid, "clue_sprite_1").at("visible"));
  EXPECT_EQ(node(mid, "clue_icon_1").at("opacity"), 255);

  const json& end = at("2.0");
  EXPECT_TRUE(at_spot(end, "clue_sprite_1", kPark));
  EXPECT_EQ(node(end, "clue_icon_1").at("opacity"), 100);
  for (int item = 1; item < 5; ++item) EXPECT_EQ(node(end, kIcons[item]).at("opacity"), 255);
}

TEST_F(SolvedPath, KeyEvidencePopsTheBadge) {
  EXPECT_EQ(node(at("hit 5"), "new_evidence_badge").at("scale")[0], 0);
  EXPECT_EQ(node(at("6.0"), "new_evidence_badge").at("scale")[0], 1);
  const json& gone = at("7.0");
  EXPECT_EQ(node(gone, "new_evidence_badge").at("scale")[0], 0);
  // The badge leaves by shrinking to scale 0 and is not moved to the parking spot.
  EXPECT_TRUE(at_spot(gone, "new_evidence_badge", {758, 386}));
  for (const char* icon : kIcons) EXPECT_EQ(node(gone, icon).at("opacity"), 100) << icon;
}

TEST_F(SolvedPath, SuspectPhaseBeginsFourSecondsAfterTheLastFind) {
  EXPECT_TRUE(off_screen(at("8.9"), "suspects_backdrop"));
  const json& d = at("9.0");
  EXPECT_TRUE(at_spot(d, "suspects_backdrop", kCentre));
  EXPECT_TRUE(at_spot(d, "evidence_panel", kCentre));
  for (const char* away : {"panel_sprite", "clue_icon_1", "clue_icon_2", "clue_icon_3",
                           "clue_icon_4", "evidence_icon", "hint_label"})
    EXPECT_TRUE(at_spot(d, away, kPark));
  // The timer label has a parking spot of its own, apart from the others.
  EXPECT_TRUE(at_spot(d, "timer_label", kFar));
  // The countdown stopped where it stood.
  EXPECT_EQ(node(at("30"), "timer_label").at("text"), node(d, "timer_label").at("text"));
}

TEST_F(SolvedPath, EvidencePanelBringsInBothSuspects) {
  const json& tapped = at("panel tapped");
  EXPECT_EQ(effects(tapped), std::vector<std::string>{"touch.mp3"});
  EXPECT_TRUE(at_spot(tapped, "evidence_panel", kPark));
  // Half of the 0.5 s slides from the wings.
  const json& halfway = at("cards halfway");
  // Midway between -2500 and 250 is -1125; for the other card, midway between 2500 and 772 is
  // 1636.
  EXPECT_TRUE(at_spot(halfway, "criminal_card", {-1125, 384}));
  EXPECT_TRUE(at_spot(halfway, "suspect_card", {1636, 384}));
  const json& in = at("cards in");
  EXPECT_TRUE(at_spot(in, "criminal_card", kLeftCard));
  EXPECT_TRUE(at_spot(in, "suspect_card", kRightCard));
}

// Where the criminal card's tap sends each sprite, caught half-way: the cards and panels
// take 0.5 s, the magnifier 0.6 s (0.25 / 0.6 of its way from the right wing).
constexpr Moving kCriminalTapHalfway[] = {
    {"criminal_card", {-1125, 384}},        {"suspect_card", {1636, 384}},
    {"criminal_match_panel", {-1125, 384}}, {"scan_panel", {1636, 384}},
    {"match_type_sprite", {512, 1057.5}},   {"magnifier", {1762.5, 384}},
};

TEST_F(SolvedPath, CriminalCardStartsTheScan) {
  EXPECT_EQ(effects(at("c")), std::vector<std::string>{"touch.mp3"});
  // A card leaving and a panel arriving on the same side share a midpoint, so this dump cannot
  // tell their directions apart; the one at 0.5 s does. The magnifier has gone 0.25 / 0.6 of 1770
  // units: 2500 - 737.5 = 1762.5.
  for (const Moving& m : kCriminalTapHalfway) EXPECT_TRUE(at_spot(at_c(0.25), m.name, m.at));
  EXPECT_TRUE(off_screen(at_c(0.25), "suspect_match_panel"));
  const json& settled = at_c(0.5);
  EXPECT_TRUE(at_spot(settled, "criminal_match_panel", kLeftCard));
  EXPECT_TRUE(at_spot(settled, "scan_panel", kRightCard));
  EXPECT_TRUE(at_spot(settled, "match_type_sprite", {512, 615}));
  EXPECT_TRUE(off_screen(settled, "criminal_card"));
  EXPECT_TRUE(off_screen(settled, "suspect_card"));
  // The magnifier first stops at x 730; the sweep's first leg carries it the last 10 units to 720.
  EXPECT_TRUE(at_spot(at_c(0.6), "magnifier", {730, 384}));
  // The sweep starts 1 s after the tap: eight legs of 0.8 s, up and down at x 720.
  const double legs[8] = {1.8, 2.6, 3.4, 4.2, 5.0, 5.8, 6.6, 7.4};
  // Leg k ends at 1 + 0.8k seconds, so leg 1 ends at 1.8 and leg 8 at 7.4. The turning points
  // alternate between 500 and 255, except that the last leg stops at 300.
  const double ys[8] = {500, 255, 500, 255, 500, 255, 500, 300};
  for (int leg = 0; leg < 8; ++leg)
    EXPECT_TRUE(at_spot(at_c(legs[leg]), "magnifier", {720, ys[leg]})) << "leg " << leg + 1;
  // After the sweep ends at 7.4 s the magnifier grows for a second and is back to its plain size a
  // second later.
  EXPECT_NEAR(node(at_c(8.4), "magnifier").at("scale")[0].get<double>(), 1.2, 1e-3);
  EXPECT_NEAR(node(at_c(9.4), "magnifier").at("scale")[0].get<double>(), 1.0, 1e-3);
}

TEST_F(SolvedPath, MatchStampAtNineSecondsArrestButtonAtTen) {
  EXPECT_TRUE(at_spot(at_c(8.9), "match_found_stamp", {2500, 120}));
  // The stamp sets off at 9 s and slides for 0.3 s, so at 9.15 s it is midway between 2500 and
  // 770. The arrest button does the same one second later from the left wing, midway between -2500
  // and 240.
  EXPECT_TRUE(at_spot(at_c(9.15), "match_found_stamp", {1635, 120}));
  EXPECT_TRUE(at_spot(at_c(9.3), "match_found_stamp", kStamp));
  EXPECT_TRUE(at_spot(at_c(9.9), "arrest_button", {-2500, 120}));
  EXPECT_TRUE(at_spot(at_c(10.15), "arrest_button", {-1130, 120}));
  const json& ready = at_c(10.3);
  EXPECT_TRUE(at_spot(ready, "arrest_button", kArrest));
  EXPECT_TRUE(off_screen(ready, "no_match_stamp"));
  EXPECT_TRUE(off_screen(ready, "failed_banner"));
}

TEST_F(SolvedPath, ArrestBringsOfficerJailAndSounds) {
  const json& tap = at("a");
  // The order of the three sounds counts too, because whole vectors are compared.
  EXPECT_EQ(effects(tap),
            (std::vector<std::string>{"touch.mp3", "jailsound.mp3", "policeavechhe.mp3"}));
  for (const char* gone :
       {"scan_panel", "arrest_button", "match_found_stamp", "magnifier", "match_type_sprite"})
    EXPECT_TRUE(at_spot(tap, gone, kPark));
  // Both take 0.3 s: half-way after 0.15 s.
  EXPECT_TRUE(at_spot(at("a+0.15"), "officer_sprite", {-864, 384}));
  // The jail drops from y 1500 to 384, with its midpoint at 942; the officer's midpoint between
  // -2500 and 772 is -864.
  EXPECT_TRUE(at_spot(at("a+0.15"), "jail_sprite", {250, 942}));
  const json& in = at("a+0.3");
  EXPECT_TRUE(at_spot(in, "officer_sprite", kRightCard));
  EXPECT_TRUE(at_spot(in, "jail_sprite", kLeftCard));
  // The panel stays under the jail, which lands on the same spot and is drawn above it with
  // z-order 10 against 0.
  EXPECT_TRUE(at_spot(in, "criminal_match_panel", kLeftCard));
  EXPECT_EQ(node(in, "criminal_match_panel").at("image"),
            "level-1-criminal-match-evidence-panel.png");
}

TEST_F(SolvedPath, SolvedThreeSecondsAfterTheArrest) {
  const json& before = at("a+2.9");
  EXPECT_TRUE(off_screen(before, "solved_banner"));
  // Index 0 is case 1's flag. It still reads 1 during the arrest and turns 2 together with the
  // banner.
  EXPECT_EQ(before.at("flags")[0], 1);
  const json& d = at("a+3.0");
  EXPECT_TRUE(at_spot(d, "solved_banner", kCentre));
  EXPECT_TRUE(at_spot(d, "level_button", kLevelButton));
  for (const char* gone : {"officer_sprite", "jail_sprite", "criminal_match_panel"})
    EXPECT_TRUE(at_spot(d, gone, kPark));
  EXPECT_TRUE(off_screen(d, "failed_banner"));
  EXPECT_EQ(d.at("flags")[0], 2);
  EXPECT_TRUE(simtest::events_of(d, "effect").empty());
}

TEST_F(SolvedPath, LevelButtonLeadsBackAndCaseTwoIsOpen) {
  EXPECT_EQ(effects(at("level button")), std::vector<std::string>{"button_tap.mp3"});
  EXPECT_EQ(at("select").at("scene"), "level_screen");
  const json& page = at("page 2");
  EXPECT_TRUE(at_spot(page, "case_card_2", kCentre));
  // Solving case 1 has taken the lock off the next card, so the tap at the centre can open it.
  EXPECT_TRUE(off_screen(page, "lock_icon_2"));
  EXPECT_EQ(at("case 2").at("scene"), "level_2");
}

}  // namespace
}  // namespace casetest
