// Case 15 played through the sim: the jigsaw before the suspects, both picks with their
// timings, and the rules every case keeps.
#include <gtest/gtest.h>

#include "tests/cases/jigsaw_play.h"

namespace casetest {
namespace {

using simtest::effects;
using simtest::node;

// Where the jigsaw title comes to rest after sliding down from y 1500, the height it is created
// at.
constexpr Spot kTitle{512, 615};
// The wings lie far outside the 1024 by 768 screen. Cards wait there and slide in and out along y
// 384, so the halfway positions checked below are midpoints between a wing and a card's place.
constexpr Spot kLeftWing{-2500, 384};
constexpr Spot kRightWing{2500, 384};

// The flags array counts from zero, so case 15 sits at index 14. A value of 2 means solved and
// opens card 16 on the select screen.
int flag15(const json& dump) {
  return dump.at("flags").at(14).get<int>();
}

// Pins the starting picture that the timing tests depend on: the waiting spots listed here are
// where the later slides begin. For example, the arrest button starts at x -2500 and the no-match
// stamp at x 2500, both at y 120, and the title at y 1500.
TEST(CaseFifteen, SetUpCreatesEveryRoleInOrder) {
  const Spot wing{2500, 384};
  expect_roles(opening_dump(15), {{"bg_sprite", "level-15-bg.png", kCentre, 0},
                                  {"panel_sprite", "panel.png", {512, 50}, 0},
                                  {"clue_sprite_1", "level-15-obb-1.png", {1000, 224}, 0},
                                  {"clue_sprite_2", "level-15-obb-2.png", {924, 298}, 0},
                                  {"clue_sprite_3", "level-15-obb-3.png", {403, 213}, 0},
                                  {"clue_sprite_4", "level-15-obb-4.png", {840, 575}, 0},
                                  {"evidence_sprite", "level-15-evidence.png", {823, 248}, 0},
                                  {"clue_icon_1", "level-15-obb-1.png", {250, 40}, 0},
                                  {"clue_icon_2", "level-15-obb-2.png", {383, 40}, 0},
                                  {"clue_icon_3", "level-15-obb-3.png", {515, 40}, 0},
                                  {"clue_icon_4", "level-15-obb-4.png", {647, 40}, 0},
                                  {"evidence_icon", "level-15-panel-evidence.png", {771, 40}, 0},
                                  {"new_evidence_badge", "new-evidence.png", {823, 248}, 0},
                                  {"hint_label", "2", {980, 40}, 5},
                                  {"hint_button", "Icon-Small.png", {980, 37}, 0, false},
                                  {"suspects_backdrop", "suspects-bg.png", kPark, 0},
                                  {"evidence_panel", "level-15-evidence-panel.png", kPark, 0},
                                  {"criminal_card", "level-15-criminal.png", kLeftWing, 10},
                                  {"suspect_card", "level-15-suspect.png", kRightWing, 0},
                                  {"scan_panel", "level-15-evidence-scan-panel.png", wing, 0},
                                  {"part_target_1", "part-1.png", wing, 0, false},
                                  {"part_target_2", "part-2.png", wing, 0, false},
                                  {"part_target_3", "part-3.png", wing, 0, false},
                                  {"part_target_4", "part-4.png", wing, 0, false},
                                  {"part_target_5", "part-5.png", wing, 0, false},
                                  {"loose_part_1", "part-1.png", wing, 0},
                                  {"loose_part_2", "part-2.png", wing, 0},
                                  {"loose_part_3", "part-3.png", wing, 0},
                                  {"loose_part_4", "part-4.png", wing, 0},
                                  {"loose_part_5", "part-5.png", wing, 0},
                                  {"no_match_stamp", "no-match-found.png", {2500, 120}, 0},
                                  {"arrest_button", "arreste.png", {-2500, 120}, 10},
                                  {"officer_sprite", "male-officer.png", kLeftWing, 0},
                                  {"jail_sprite", "jail.png", {250, 1500}, 10},
                                  {"jigsaw_title", "joint-the-evidence-parts.png", {512, 1500}, 1},
                                  {"solved_banner", "congratulations-case-solved.png", kPark, 20},
                                  {"failed_banner", "case-failed.png", kPark, 20},
                                  {"level_button", "level.png", kPark, 20},
                                  {"timer_label", "02:00", {40, 40}, 0}});
}

// The criminal's road in one run: the jigsaw from the evidence card, the suspects a second
// after the fifth part, the arrest button, the arrest and the solved banner.
class CaseFifteenSolved : public ::testing::Test {
 protected:
  // Case second of the tap on the evidence card. The item search starts at second 1, and the
  // script then waits for this moment so that the title's slide can be timed from a known start.
  static constexpr double kOpened = 9.0;

  // Builds one long script, plays it once and keeps the labelled dumps for all tests of the suite.
  // The times t, c and a are read from the script's own clock while it is being written, before
  // the sim runs, so each later dump is placed relative to the touch that starts its phase. The
  // order matters: a dump holds the sounds since the one before it, so an extra dump in between
  // would take sounds away from a later check.
  static void SetUpTestSuite() {
    const json& layout = opening_dump(15);
    Script s;
    s.open_case(15);
    find_all_items(s, layout, 1.0).until(kOpened).flush();
    s.tap(kCentre).dump("opened").until(kOpened + 0.25).dump("title halfway");
    s.until(kOpened + 0.5).dump("title in");
    const json& parts = jigsaw_layout(15);
    // The parts go in out of numeric order, so completion cannot depend on part 5 being placed
    // last.
    const int order[5] = {4, 1, 5, 3, 2};
    // The 1.5 s pause is longer than the one second between completion and the suspects. If four
    // parts were enough, the cards would already have moved in the "four placed" dump.
    for (int i = 0; i < 4; ++i) place_part(s, parts, order[i]).wait(1.5);
    s.dump("four placed");
    place_part(s, parts, order[4]).dump("five placed");
    t = s.now();
    // 59/60 is about 0.983 s, one sixtieth of a second short of the full second, which pins the
    // switch tightly from both sides.
    s.until(t + 59 / 60.0).dump("t+0.98").until(t + 1.0).dump("t+1.0");
    s.until(t + 1.25).dump("t+1.25").until(t + 1.5).dump("t+1.5");
    c = s.now();
    s.tap(kLeftCard).dump("c").until(c + 0.15).dump("c+0.15").until(c + 0.25).dump("c+0.25");
    s.until(c + 0.3).dump("c+0.3").until(c + 0.5).dump("c+0.5");
    a = s.now();
    s.tap(kArrest).dump("a").until(a + 0.15).dump("a+0.15").until(a + 0.3).dump("a+0.3");
    s.until(a + 2.9).dump("a+2.9").until(a + 3.0).dump("a+3.0").until(a + 6).dump("a+6");
    s.tap(kLevelButton).wait(0.1);
    // Fifteen presses of next, for page 1 to 15, lead from card 1 to card 16. The tap in the
    // middle then opens case 16 only if this run left flag 15 at 2.
    for (int page = 1; page < 16; ++page) s.line("tap 950 384");
    s.tap(kCentre).wait(0.1).dump("next case");
    run = new Play(play(s));
  }
  // The suite owns the run, which is freed once, after its last test.
  static void TearDownTestSuite() {
    delete run;
    run = nullptr;
  }
  // Dereferences run without a check, so it may be called only between the suite's set-up and its
  // tear-down.
  static const json& at(const std::string& label) { return run->at(label); }

  static Play* run;
  static double t, c, a;
};

// These static members are not inline, so each needs this one definition outside the class; the
// constexpr kOpened does not.
Play* CaseFifteenSolved::run = nullptr;
double CaseFifteenSolved::t = 0;
double CaseFifteenSolved::c = 0;
double CaseFifteenSolved::a = 0;

// The tap moves the board, targets and loose parts into place at once, while the title is still at
// its starting height in the same dump and needs half a second to arrive.
TEST_F(CaseFifteenSolved, EvidenceCardOpensTheJigsawSilentlyAndTheTitleSlidesDown) {
  const json& opened = at("opened");
  EXPECT_TRUE(effects(opened).empty());
  EXPECT_TRUE(at_spot(opened, "evidence_panel", kPark));
  EXPECT_TRUE(at_spot(opened, "scan_panel", kCentre));
  for (int k = 1; k <= 5; ++k) {
    EXPECT_TRUE(at_spot(opened, target(k), box_of(jigsaw_layout(15), target(k)).centre()));
    EXPECT_FALSE(node(opened, target(k)).at("visible").get<bool>());
    EXPECT_TRUE(at_spot(opened, loose(k), box_of(jigsaw_layout(15), loose(k)).centre()));
  }
  EXPECT_TRUE(at_spot(opened, "jigsaw_title", {512, 1500}));
  // A quarter second is half of the slide, and the speed is even: (1500 + 615) / 2 = 1057.5.
  EXPECT_TRUE(at_spot(at("title halfway"), "jigsaw_title", {512, 1057.5}));
  EXPECT_TRUE(at_spot(at("title in"), "jigsaw_title", kTitle));
  // With the title settled the suspects must still be away, since in this case the jigsaw stands
  // between the evidence card and the pick.
  for (const char* card : {"criminal_card", "suspect_card"})
    EXPECT_TRUE(off_screen(at("title in"), card));
}

TEST_F(CaseFifteenSolved, SuspectsComeOneSecondAfterTheFifthPartAndNeverEarlier) {
  const json& four = at("four placed");
  EXPECT_TRUE(at_spot(four, "criminal_card", kLeftWing));
  EXPECT_TRUE(at_spot(four, "suspect_card", kRightWing));
  EXPECT_TRUE(at_spot(four, "scan_panel", kCentre));
  const json& five = at("five placed");
  EXPECT_EQ(effects(five), std::vector<std::string>{"click 2.mp3"})
      << "only the pick sounds: placing and completing are silent";
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(placed(five, jigsaw_layout(15), k));
  EXPECT_TRUE(at_spot(at("t+0.98"), "criminal_card", kLeftWing));
  EXPECT_TRUE(at_spot(at("t+0.98"), "scan_panel", kCentre));

  // The board is cleared in the same moment the suspects set off, so targets, panel and title are
  // already parked while the cards are only starting their half-second slide.
  const json& shown = at("t+1.0");
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(at_spot(shown, target(k), kPark));
  EXPECT_TRUE(at_spot(shown, "scan_panel", kPark));
  EXPECT_TRUE(at_spot(shown, "jigsaw_title", kPark));
  // Midpoints of the slide: (-2500 + 250) / 2 = -1125 for the criminal and (2500 + 772) / 2 = 1636
  // for the suspect.
  EXPECT_TRUE(at_spot(at("t+1.25"), "criminal_card", {-1125, 384}));
  EXPECT_TRUE(at_spot(at("t+1.25"), "suspect_card", {1636, 384}));
  EXPECT_TRUE(at_spot(at("t+1.5"), "criminal_card", kLeftCard));
  EXPECT_TRUE(at_spot(at("t+1.5"), "suspect_card", kRightCard));
}

// Two moves of different length start with the tap: the arrest button takes 0.3 s to come in, the
// suspect's card 0.5 s to leave. That is why the halfway checks are at 0.15 s and 0.25 s.
TEST_F(CaseFifteenSolved, CriminalBringsOnlyTheArrestButton) {
  EXPECT_EQ(effects(at("c")), std::vector<std::string>{"touch.mp3"});
  // This case has no such sprite at all, so the check is for a missing node and not for a parked
  // one.
  EXPECT_FALSE(simtest::has_node(at("c"), "match_found_stamp"));
  EXPECT_TRUE(at_spot(at("c+0.15"), "arrest_button", {-1130, 120}));
  EXPECT_TRUE(at_spot(at("c+0.25"), "suspect_card", {1636, 384}));
  EXPECT_TRUE(at_spot(at("c+0.3"), "arrest_button", kArrest));
  const json& settled = at("c+0.5");
  EXPECT_TRUE(at_spot(settled, "suspect_card", kRightWing));
  EXPECT_TRUE(at_spot(settled, "criminal_card", kLeftCard));
  EXPECT_TRUE(at_spot(settled, "no_match_stamp", {2500, 120}));
}

// The officer slides in from the left wing to the suspect's place while the jail drops from y 1500
// onto the criminal's card. Both take 0.3 s, so at 0.15 s the jail is at (1500 + 384) / 2 = 942.
TEST_F(CaseFifteenSolved, ArrestBringsOfficerAndJailAndThreeSecondsLaterTheSolvedBanner) {
  EXPECT_EQ(effects(at("a")),
            (std::vector<std::string>{"touch.mp3", "jailsound.mp3", "policeavechhe.mp3"}));
  EXPECT_TRUE(at_spot(at("a"), "arrest_button", kPark));
  EXPECT_TRUE(at_spot(at("a+0.15"), "officer_sprite", {-864, 384}));
  EXPECT_TRUE(at_spot(at("a+0.15"), "jail_sprite", {250, 942}));
  EXPECT_TRUE(at_spot(at("a+0.3"), "officer_sprite", kRightCard));
  EXPECT_TRUE(at_spot(at("a+0.3"), "jail_sprite", kLeftCard));
  EXPECT_TRUE(off_screen(at("a+2.9"), "solved_banner"));
  // The arrest alone does not solve the case: the flag is still 1 just before the banner and turns
  // 2 along with it.
  EXPECT_EQ(flag15(at("a+2.9")), 1);

  const json& solved = at("a+3.0");
  EXPECT_TRUE(effects(solved).empty());
  EXPECT_TRUE(at_spot(solved, "solved_banner", kCentre));
  EXPECT_TRUE(at_spot(solved, "level_button", kLevelButton));
  for (const char* gone : {"officer_sprite", "jail_sprite", "criminal_card"})
    EXPECT_TRUE(at_spot(solved, gone, kPark));
  EXPECT_TRUE(off_screen(solved, "failed_banner"));
  EXPECT_EQ(flag15(solved), 2);
  // Completion was acted on once: the board and the suspect's card never come back.
  EXPECT_TRUE(at_spot(at("a+6"), "suspect_card", kRightWing));
  EXPECT_TRUE(at_spot(at("a+6"), "scan_panel", kPark));
  EXPECT_EQ(at("next case").at("scene"), "level_16");
}

// The innocent pick: the stamp slides in, the failed banner follows 2 s after the tap and the
// stamp stays; the progress flag keeps what an earlier visit left.
class CaseFifteenInnocent : public ::testing::TestWithParam<int> {};

// The parameter is the flag's value before the case is opened.
TEST_P(CaseFifteenInnocent, NoMatchStampThenTheFailedBannerTwoSecondsOn) {
  Script s;
  s.line("flag 15 " + std::to_string(GetParam()));
  // One second until the suspects set off plus half a second of sliding, so both cards are at rest
  // when t is taken and the pick is made.
  solve_jigsaw(s, 15, {2, 5, 1, 3, 4}).wait(1.5);
  const double t = s.now();
  s.flush().tap(kRightCard).dump("tap").until(t + 0.15).dump("0.15").until(t + 0.25).dump("0.25");
  s.until(t + 0.5).dump("0.5").until(t + 1.9).dump("1.9").until(t + 2.0).dump("2.0");
  s.until(t + 8).dump("8");
  const Play p = play(s);

  EXPECT_EQ(effects(p.at("tap")), std::vector<std::string>{"touch.mp3"});
  // Halfway through a 0.3 s slide from x 2500 to x 770. The criminal's card below leaves more
  // slowly, in 0.5 s, and is halfway at 0.25 s.
  EXPECT_TRUE(at_spot(p.at("0.15"), "no_match_stamp", {1635, 120}));
  EXPECT_TRUE(at_spot(p.at("0.25"), "criminal_card", {-1125, 384}));
  EXPECT_TRUE(at_spot(p.at("0.5"), "no_match_stamp", kStamp));
  EXPECT_TRUE(at_spot(p.at("0.5"), "criminal_card", kLeftWing));
  EXPECT_TRUE(at_spot(p.at("0.5"), "suspect_card", kRightCard));
  EXPECT_TRUE(off_screen(p.at("1.9"), "failed_banner"));

  const json& lost = p.at("2.0");
  EXPECT_TRUE(effects(lost).empty());
  EXPECT_TRUE(at_spot(lost, "failed_banner", kCentre));
  EXPECT_TRUE(at_spot(lost, "level_button", kLevelButton));
  EXPECT_TRUE(at_spot(lost, "suspect_card", kPark));
  EXPECT_TRUE(at_spot(lost, "jigsaw_title", kPark));
  EXPECT_TRUE(at_spot(lost, "no_match_stamp", kStamp));
  const json& later = p.at("8");
  EXPECT_TRUE(off_screen(later, "arrest_button"));
  EXPECT_TRUE(off_screen(later, "solved_banner"));
  // Six seconds after the banner the flag is still what the script set.
  EXPECT_EQ(flag15(later), GetParam());
}

// Starting from 1 shows that a wrong pick does not mark the case solved; starting from 2 shows
// that it does not take an earlier solve away.
INSTANTIATE_TEST_SUITE_P(EarlierFlag, CaseFifteenInnocent, ::testing::Values(1, 2));

// The first card tapped is the one pick: a tap on the other card in the same moment or while
// it slides out counts for nothing.
class CaseFifteenOnePick : public ::testing::TestWithParam<CardPicks> {};

TEST_P(CaseFifteenOnePick, SecondCardTapIsIgnored) {
  const CardPicks& c = GetParam();
  Script s;
  solve_jigsaw(s, 15, {1, 2, 3, 4, 5}).wait(1.5);
  const double t = s.now();
  // The flush between the two taps keeps the first pick's touch.mp3 out of the "second" dump,
  // which must hold no sound.
  s.flush().tap(c.first).wait(c.gap).flush().tap(c.second).dump("second");
  // Three seconds is past the two-second delay of the failed banner, so a wrongly counted tap on
  // the innocent card would have had time to show its outcome.
  s.until(t + 3).dump("3");
  const Play p = play(s);

  EXPECT_TRUE(effects(p.at("second")).empty());
  const json& end = p.at("3");
  if (c.guilty_first) {
    EXPECT_TRUE(at_spot(end, "arrest_button", kArrest));
    EXPECT_TRUE(off_screen(end, "no_match_stamp"));
    EXPECT_TRUE(off_screen(end, "failed_banner"));
    EXPECT_TRUE(at_spot(end, "criminal_card", kLeftCard));
  } else {
    EXPECT_TRUE(off_screen(end, "arrest_button"));
    EXPECT_TRUE(at_spot(end, "no_match_stamp", kStamp));
    EXPECT_TRUE(at_spot(end, "failed_banner", kCentre));
  }
}

INSTANTIATE_TEST_SUITE_P(Cards, CaseFifteenOnePick, ::testing::ValuesIn(kCardPicks), pick_name);

// All five items found just before the time-out: the switch due after it never comes, so the
// evidence card and the jigsaw stay out of reach and the case stays lost.
TEST(CaseFifteenLost, TimeOutKeepsTheJigsawShut) {
  Script s;
  s.line("flag 15 2").open_case(15);
  find_all_items(s, opening_dump(15), 114);
  // The timer starts at 02:00, which is 120 s. The log line must therefore fall in the short
  // stretch between the flush at 120.5 and the dump at 121.
  s.until(120.5).flush().until(121).dump("out").until(125).flush();
  // Tries the touches that matter in a running case: the middle of the screen, where the evidence
  // card is tapped to open the jigsaw, the hint button, and a drag. None may make a sound or move
  // the board.
  s.tap(kCentre).tap(kHintButton).down({443, 254}).move({452, 440}).up({452, 440});
  s.until(130).dump("later");
  const Play p = play(s);

  EXPECT_EQ(simtest::logs(p.at("out")), std::vector<std::string>{"game over"});
  // The script set the flag to 2 before opening the case, so here it has gone back to 1, unlike
  // after an innocent pick, which leaves a 2 alone.
  EXPECT_EQ(flag15(p.at("out")), 1);
  const json& later = p.at("later");
  EXPECT_TRUE(effects(later).empty());
  EXPECT_TRUE(at_spot(later, "evidence_panel", kPark));
  // The board is still at its set-up spot and not at kPark, where completion would have put it, so
  // the jigsaw was neither opened nor cleared. The same goes for the title at y 1500.
  EXPECT_TRUE(at_spot(later, "scan_panel", {2500, 384}));
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(at_spot(later, loose(k), {2500, 384}));
  EXPECT_TRUE(at_spot(later, "jigsaw_title", {512, 1500}));
  EXPECT_TRUE(at_spot(later, "failed_banner", kCentre));
  EXPECT_EQ(flag15(later), 1);
}

}  // namespace
}  // namespace casetest
