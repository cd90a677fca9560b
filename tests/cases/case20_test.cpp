// Case 20 played through the sim: the suspects from the evidence card, the jigsaw opened by
// either choice, the verdict after it with its timings, and the rules every case keeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cases/jigsaw_play.h"

namespace casetest {
namespace {

using simtest::effects;
using simtest::node;

// The wings lie far outside the picture at the height of the resting place each node slides to, so
// the slides in these tests are purely horizontal. A node still in its wing has not come on yet
// or, like the two cards after the choice, has gone back there.
constexpr Spot kTitle{512, 615};
constexpr Spot kLeftWing{-2500, 384};
constexpr Spot kRightWing{2500, 384};
constexpr Spot kStampWing{2500, 120};
constexpr Spot kArrestWing{-2500, 120};

// Case numbers start at 1 and the flags array at 0, so case 20 is entry 19. The tests here see 1
// while the case is unsolved and 2 once it is solved.
int flag20(const json& dump) {
  return dump.at("flags").at(19).get<int>();
}

// The jigsaw parts, the stamps and the banners are expected from the very start, parked off
// screen. The later phases are therefore checked by where these nodes move, not by whether they
// exist.
TEST(CaseTwenty, SetUpCreatesEveryRoleInOrder) {
  const json& open = opening_dump(20);
  expect_roles(open, {{"bg_sprite", "level-20-bg.png", kCentre, 0},
                      {"panel_sprite", "panel.png", {512, 50}, 0},
                      {"clue_sprite_1", "level-20-obb-1.png", {948, 345}, 0},
                      {"clue_sprite_2", "level-20-obb-2.png", {34, 303}, 0},
                      {"clue_sprite_3", "level-20-obb-3.png", {1009, 245}, 0},
                      {"clue_sprite_4", "level-20-obb-4.png", {566, 175}, 0},
                      {"evidence_sprite", "level-20-evidence.png", {909, 146}, 0},
                      {"clue_icon_1", "level-20-obb-1.png", {250, 40}, 0},
                      {"clue_icon_2", "level-20-obb-2.png", {383, 40}, 0},
                      {"clue_icon_3", "level-20-obb-3.png", {515, 40}, 0},
                      {"clue_icon_4", "level-20-obb-4.png", {647, 40}, 0},
                      {"evidence_icon", "level-20-panel-evidence.png", {771, 40}, 0},
                      {"new_evidence_badge", "new-evidence.png", {909, 146}, 0},
                      {"hint_label", "2", {980, 40}, 5},
                      {"hint_button", "Icon-Small.png", {980, 37}, 0, false},
                      {"suspects_backdrop", "suspects-bg.png", kPark, 0},
                      {"evidence_panel", "level-20-evidence-panel.png", kPark, 0},
                      {"criminal_card", "level-20-criminal.png", kLeftWing, 10},
                      {"suspect_card", "level-20-suspect.png", kRightWing, 0},
                      {"scan_panel", "level-15-evidence-scan-panel.png", kRightWing, 0},
                      {"part_target_1", "evidence-part-1.png", kRightWing, 0, false},
                      {"part_target_2", "evidence-part-2.png", kRightWing, 0, false},
                      {"part_target_3", "evidence-part-3.png", kRightWing, 0, false},
                      {"part_target_4", "evidence-part-4.png", kRightWing, 0, false},
                      {"part_target_5", "evidence-part-5.png", kRightWing, 0, false},
                      {"loose_part_1", "evidence-part-1.png", kRightWing, 0},
                      {"loose_part_2", "evidence-part-2.png", kRightWing, 0},
                      {"loose_part_3", "evidence-part-3.png", kRightWing, 0},
                      {"loose_part_4", "evidence-part-4.png", kRightWing, 0},
                      {"loose_part_5", "evidence-part-5.png", kRightWing, 0},
                      {"full_evidence_sprite", "full-evidence.png", kRightWing, 0},
                      {"match_found_stamp", "match-found.png", kStampWing, 0},
                      {"no_match_stamp", "no-match-found.png", kStampWing, 0},
                      {"arrest_button", "arreste.png", kArrestWing, 10},
                      {"officer_sprite", "female-officer.png", kLeftWing, 0},
                      {"jail_sprite", "jail.png", {250, 1500}, 10},
                      {"jigsaw_title", "joint-the-evidence-parts.png", {512, 1500}, 1},
                      {"solved_banner", "congratulations-case-solved.png", kPark, 20},
                      {"failed_banner", "case-failed.png", kPark, 20},
                      {"level_button", "level.png", kPark, 20},
                      {"timer_label", "02:00", {40, 40}, 0}});
  // The rows above carry no scale, so the enlarged hint button is checked here on both axes,
  // within a small tolerance for rounding.
  EXPECT_NEAR(node(open, "hint_button").at("scale")[0].get<double>(), 1.2, 1e-4);
  EXPECT_NEAR(node(open, "hint_button").at("scale")[1].get<double>(), 1.2, 1e-4);
}

// The criminal's road in one run: the cards from the evidence card, the jigsaw from the
// criminal's card, the match a second after the fifth part, the arrest and the solved banner.
class CaseTwentySolved : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. It writes the whole script first and plays it at the
  // end, and the tests then only read labelled dumps, so they can run in any order. A new step
  // shifts every later moment that is not pinned by until().
  static void SetUpTestSuite() {
    const json& layout = opening_dump(20);
    Script s;
    s.open_case(20);
    // Opening the evidence card at exactly 9.0 fixes the numbers that follow: the cards slide in
    // from 9.0 to 9.5, and the choice at 9.5 sends them out by 10. The dumps at 9.25 and 9.75
    // catch each slide halfway.
    find_all_items(s, layout, 1.0).until(9.0).flush();
    s.tap(kCentre).dump("panel").until(9.25).dump("cards halfway").until(9.5).dump("cards in");
    s.tap(kLeftCard).dump("chosen").until(9.75).dump("9.75").until(10).dump("10");
    const json& parts = jigsaw_layout(20);
    // The parts go in out of number order and part 4 comes last. The innocent run ends with part 1
    // and the one-choice runs with part 5, so between them they show that the verdict waits for
    // the count of parts and not for a particular one.
    const int order[5] = {3, 1, 5, 2, 4};
    // The 1.5 s wait after each part is longer than the one second between the last part and the
    // verdict. A verdict wrongly started by the fourth part would thus already show in the "four
    // placed" dump.
    for (int i = 0; i < 4; ++i) place_part(s, parts, order[i]).wait(1.5);
    s.dump("four placed");
    place_part(s, parts, order[4]).dump("five placed");
    // The verdict's times are counted from here, the script's clock once the fifth part is down.
    // The samples at 0.98 and 1.0 bracket the moment it appears.
    t = s.now();
    for (double dt : {0.98, 1.0, 1.15, 1.25, 1.35, 1.45, 1.5, 1.6})
      s.until(t + dt).dump("t+" + std::to_string(dt));
    // The clock stands at t + 1.6 here, when the arrest button has just reached its place and can
    // be tapped. The arrest's own times count from this moment.
    a = s.now();
    s.tap(kArrest).dump("a").until(a + 0.15).dump("a+0.15").until(a + 0.3).dump("a+0.3");
    s.until(a + 2.9).dump("a+2.9").until(a + 3.0).dump("a+3.0").until(a + 6).dump("a+6");
    s.tap(kLevelButton).wait(0.1).dump("left");
    run = new Play(play(s));
  }
  // The suite owns the recorded run through a raw pointer. It is freed once after the last test,
  // and the pointer is cleared so that no stale address remains.
  static void TearDownTestSuite() {
    delete run;
    run = nullptr;
  }
  static const json& at(const std::string& label) { return run->at(label); }
  // The label is built by the same std::to_string call as in the set-up, which prints six
  // decimals: 1.15 becomes "t+1.150000". Pass one of the times listed there, since other times
  // have no dump.
  static const json& at_t(double dt) { return run->at("t+" + std::to_string(dt)); }

  // Static because the set-up and tear-down are static and because each test gets a fresh fixture
  // object, while the recorded run has to outlive them all.
  static Play* run;
  static double t, a;
};

Play* CaseTwentySolved::run = nullptr;
double CaseTwentySolved::t = 0;
double CaseTwentySolved::a = 0;

// The tap puts the evidence card away at once and without a sound, while the two cards need 0.5 s.
// Halfway, the criminal's card is at -2500 + 2750 / 2 = -1125. The jigsaw must stay out of sight
// until a card is chosen.
TEST_F(CaseTwentySolved, EvidenceCardBringsTheCardsSilently) {
  EXPECT_TRUE(effects(at("panel")).empty());
  EXPECT_TRUE(at_spot(at("panel"), "evidence_panel", kPark));
  EXPECT_TRUE(at_spot(at("cards halfway"), "criminal_card", {-1125, 384}));
  EXPECT_TRUE(at_spot(at("cards halfway"), "suspect_card", {1636, 384}));
  EXPECT_TRUE(at_spot(at("cards in"), "criminal_card", kLeftCard));
  EXPECT_TRUE(at_spot(at("cards in"), "suspect_card", kRightCard));
  EXPECT_TRUE(off_screen(at("cards in"), "scan_panel"));
  EXPECT_TRUE(off_screen(at("cards in"), "jigsaw_title"));
}

// The board, the title and all ten parts are expected in the dump taken right at the tap, with no
// slide. Only the cards take time, going back the way they came: halfway at 9.75 and in their
// wings at 10.
TEST_F(CaseTwentySolved, ChoosingACardShowsTheJigsawAtOnceAndSendsBothCardsOut) {
  const json& chosen = at("chosen");
  EXPECT_EQ(effects(chosen), std::vector<std::string>{"touch.mp3"});
  EXPECT_TRUE(at_spot(chosen, "jigsaw_title", kTitle));
  EXPECT_TRUE(at_spot(chosen, "scan_panel", kCentre));
  for (int k = 1; k <= 5; ++k) {
    EXPECT_TRUE(at_spot(chosen, target(k), box_of(jigsaw_layout(20), target(k)).centre()));
    EXPECT_TRUE(at_spot(chosen, loose(k), box_of(jigsaw_layout(20), loose(k)).centre()));
  }
  EXPECT_TRUE(at_spot(at("9.75"), "criminal_card", {-1125, 384}));
  EXPECT_TRUE(at_spot(at("9.75"), "suspect_card", {1636, 384}));
  EXPECT_TRUE(at_spot(at("10"), "criminal_card", kLeftWing));
  EXPECT_TRUE(at_spot(at("10"), "suspect_card", kRightWing));
}

// Counted from the fifth part, the samples fit three overlapping slides: the card from 1.0 to 1.5,
// the stamp from 1.2 to 1.5 and the arrest button from 1.3 to 1.6. Each is sampled halfway, and
// the two delayed ones also just before they start.
TEST_F(CaseTwentySolved, MatchComesOneSecondAfterTheFifthPartWithStampAndArrestOnTheirDelays) {
  EXPECT_TRUE(at_spot(at("four placed"), "match_found_stamp", kStampWing));
  EXPECT_TRUE(at_spot(at("four placed"), "scan_panel", kCentre));
  EXPECT_EQ(effects(at("five placed")), std::vector<std::string>{"click 2.mp3"});
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(placed(at("five placed"), jigsaw_layout(20), k));
  EXPECT_TRUE(at_spot(at_t(0.98), "scan_panel", kCentre));
  EXPECT_TRUE(at_spot(at_t(0.98), "full_evidence_sprite", kRightWing));

  // The verdict swaps the scene in one step: the board jumps from the centre to the right card's
  // place with the rebuilt evidence on it, and the targets and the title are parked. The left
  // place is thereby free for the criminal's card.
  const json& shown = at_t(1.0);
  EXPECT_TRUE(effects(shown).empty());
  EXPECT_TRUE(at_spot(shown, "scan_panel", kRightCard));
  EXPECT_TRUE(at_spot(shown, "full_evidence_sprite", kRightCard));
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(at_spot(shown, target(k), kPark));
  EXPECT_TRUE(at_spot(shown, "jigsaw_title", kPark));
  // The rebuilt evidence draws over the board.
  std::vector<std::string> order;
  // The dump lists its nodes in drawing order, so a node further along the list is painted over
  // the earlier ones. Both nodes stand on the same spot, which makes their order visible to the
  // player.
  for (const auto& n : shown.at("nodes")) order.push_back(n.at("name"));
  EXPECT_LT(std::find(order.begin(), order.end(), "scan_panel"),
            std::find(order.begin(), order.end(), "full_evidence_sprite"));

  EXPECT_TRUE(at_spot(at_t(1.15), "match_found_stamp", kStampWing));
  EXPECT_TRUE(at_spot(at_t(1.25), "criminal_card", {-1125, 384}));
  EXPECT_TRUE(at_spot(at_t(1.25), "arrest_button", kArrestWing));
  // Halfway through its 0.3 s slide the stamp is at 2500 - 1730 / 2 = 1635. The arrest button
  // starts 0.1 s later and is halfway at 1.45, at -2500 + 2740 / 2 = -1130.
  EXPECT_TRUE(at_spot(at_t(1.35), "match_found_stamp", {1635, 120}));
  EXPECT_TRUE(at_spot(at_t(1.45), "arrest_button", {-1130, 120}));
  EXPECT_TRUE(at_spot(at_t(1.5), "criminal_card", kLeftCard));
  EXPECT_TRUE(at_spot(at_t(1.5), "match_found_stamp", kStamp));
  EXPECT_TRUE(at_spot(at_t(1.6), "arrest_button", kArrest));
  EXPECT_TRUE(at_spot(at_t(1.6), "suspect_card", kRightWing));
  EXPECT_TRUE(at_spot(at_t(1.6), "no_match_stamp", kStampWing));
  for (double dt : {1.0, 1.6}) EXPECT_TRUE(effects(at_t(dt)).empty()) << "the verdict is silent";
}

// The officer ends on the right card's place, where the board and the evidence stood, so those
// must be gone as soon as the arrest is tapped. The flag stays at 1 through the three seconds and
// turns to 2 together with the banner.
TEST_F(CaseTwentySolved, ArrestClearsTheEvidenceAndThreeSecondsLaterTheCaseIsSolved) {
  const json& arrest = at("a");
  // Comparing whole vectors checks the order and the number of sounds as well as their names, so a
  // sound played twice fails too.
  EXPECT_EQ(effects(arrest),
            (std::vector<std::string>{"touch.mp3", "jailsound.mp3", "policeavechhe.mp3"}));
  for (const char* gone :
       {"arrest_button", "match_found_stamp", "jigsaw_title", "scan_panel", "full_evidence_sprite"})
    EXPECT_TRUE(at_spot(arrest, gone, kPark));
  // Both slides last 0.3 s, so 0.15 s is halfway: the officer at (-2500 + 772) / 2 = -864 across
  // and the jail at (1500 + 384) / 2 = 942 on its way down.
  EXPECT_TRUE(at_spot(at("a+0.15"), "officer_sprite", {-864, 384}));
  EXPECT_TRUE(at_spot(at("a+0.15"), "jail_sprite", {250, 942}));
  EXPECT_TRUE(at_spot(at("a+0.3"), "officer_sprite", kRightCard));
  EXPECT_TRUE(at_spot(at("a+0.3"), "jail_sprite", kLeftCard));
  EXPECT_TRUE(off_screen(at("a+2.9"), "solved_banner"));
  EXPECT_EQ(flag20(at("a+2.9")), 1);

  const json& solved = at("a+3.0");
  EXPECT_TRUE(at_spot(solved, "solved_banner", kCentre));
  EXPECT_TRUE(at_spot(solved, "level_button", kLevelButton));
  for (const char* gone : {"officer_sprite", "jail_sprite", "criminal_card"})
    EXPECT_TRUE(at_spot(solved, gone, kPark));
  EXPECT_TRUE(off_screen(solved, "failed_banner"));
  EXPECT_EQ(flag20(solved), 2);
  // Completion was acted on once: the evidence and the stamp never come back.
  for (const char* gone : {"full_evidence_sprite", "scan_panel", "match_found_stamp"})
    EXPECT_TRUE(at_spot(at("a+6"), gone, kPark));
  EXPECT_EQ(at("left").at("scene"), "level_screen");
}

// Whichever card is chosen, the same jigsaw opens.
TEST(CaseTwenty, SuspectsCardOpensTheSameJigsaw) {
  // The same road as in the solved run up to 9.5, but with the right card tapped. The half-second
  // wait lets both cards finish sliding out, so that their boxes can be compared with the
  // reference layout as well.
  Script s;
  s.open_case(20);
  find_all_items(s, opening_dump(20), 1.0).until(9.0).tap(kCentre).until(9.5).flush();
  s.tap(kRightCard).dump("chosen").wait(0.5).dump("open");
  const Play p = play(s);

  EXPECT_EQ(effects(p.at("chosen")), std::vector<std::string>{"touch.mp3"});
  const json& mine = p.at("open");
  const json& criminals = jigsaw_layout(20);
  std::vector<std::string> names{"scan_panel", "jigsaw_title", "criminal_card", "suspect_card"};
  for (int k = 1; k <= 5; ++k) {
    names.push_back(target(k));
    names.push_back(loose(k));
  }
  // Box and visibility are compared node by node with the reference instead of with fixed numbers,
  // so a change of layout needs no edit here. The trace names the node that differs.
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(node(mine, name).at("box"), node(criminals, name).at("box"));
    EXPECT_EQ(node(mine, name).at("visible"), node(criminals, name).at("visible"));
  }
}

// The innocent choice still takes the whole jigsaw: no verdict until a second after the
// fifth part, then the suspect's card at once, the stamp, and the failed banner 2 s later.
// The progress flag keeps what an earlier visit left.
class CaseTwentyInnocent : public ::testing::TestWithParam<int> {};

TEST_P(CaseTwentyInnocent, NoMatchAfterTheJigsawThenTheFailedBanner) {
  const json& parts = jigsaw_layout(20);
  Script s;
  // The flag is set before the case is opened, so that the case starts with what an earlier visit
  // left: 1 for unsolved or 2 for solved.
  s.line("flag 20 " + std::to_string(GetParam()));
  open_jigsaw(s, 20, kRightCard);
  place_parts(s, parts, {5, 4, 3, 2});
  // Fifteen seconds with four parts placed is far longer than any delay of the verdict, so a
  // verdict that did not need the last part would show up in this dump.
  s.wait(15).dump("waiting");
  place_part(s, parts, 1);
  const double t = s.now();
  s.flush().until(t + 0.98).dump("0.98").until(t + 1.0).dump("1.0").until(t + 1.15).dump("1.15");
  s.until(t + 1.3).dump("1.3").until(t + 2.9).dump("2.9").until(t + 3.0).dump("3.0");
  s.until(t + 8).dump("8");
  const Play p = play(s);

  for (const char* label : {"waiting", "0.98"}) {
    SCOPED_TRACE(label);
    EXPECT_TRUE(at_spot(p.at(label), "suspect_card", kRightWing));
    EXPECT_TRUE(at_spot(p.at(label), "no_match_stamp", kStampWing));
    EXPECT_TRUE(off_screen(p.at(label), "failed_banner"));
  }
  const json& shown = p.at("1.0");
  // Unlike the criminal's card, which slides for half a second, the suspect's card is already in
  // place when the verdict appears. Its stamp has no delay either: it slides from 1.0 to 1.3 and
  // is halfway, at 1635, at 1.15.
  EXPECT_TRUE(at_spot(shown, "suspect_card", kLeftCard));
  EXPECT_TRUE(at_spot(shown, "scan_panel", kRightCard));
  EXPECT_TRUE(at_spot(shown, "full_evidence_sprite", kRightCard));
  EXPECT_TRUE(at_spot(shown, "jigsaw_title", kPark));
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(at_spot(shown, target(k), kPark));
  EXPECT_TRUE(at_spot(p.at("1.15"), "no_match_stamp", {1635, 120}));
  EXPECT_TRUE(at_spot(p.at("1.3"), "no_match_stamp", kStamp));
  EXPECT_TRUE(off_screen(p.at("2.9"), "failed_banner"));

  const json& lost = p.at("3.0");
  EXPECT_TRUE(at_spot(lost, "failed_banner", kCentre));
  EXPECT_TRUE(at_spot(lost, "level_button", kLevelButton));
  for (const char* gone :
       {"suspect_card", "no_match_stamp", "scan_panel", "full_evidence_sprite", "jigsaw_title"})
    EXPECT_TRUE(at_spot(lost, gone, kPark));
  // Five seconds after the banner, nothing of the criminal's ending may have appeared. The flag
  // must equal the parameter, so a wrong choice neither solves the case nor takes an earlier
  // solution away, whereas a time-out sets 2 back to 1.
  const json& later = p.at("8");
  EXPECT_TRUE(effects(later).empty());
  for (const char* never :
       {"criminal_card", "match_found_stamp", "arrest_button", "solved_banner", "officer_sprite"})
    EXPECT_TRUE(off_screen(later, never));
  EXPECT_EQ(flag20(later), GetParam());
}

INSTANTIATE_TEST_SUITE_P(EarlierFlag, CaseTwentyInnocent, ::testing::Values(1, 2));

// The first card tapped is the one choice: a tap on the other card in the same moment or
// while it slides out counts for nothing, and the verdict follows the first.
class CaseTwentyOneChoice : public ::testing::TestWithParam<CardPicks> {};

TEST_P(CaseTwentyOneChoice, SecondCardTapIsIgnored) {
  const CardPicks& c = GetParam();
  Script s;
  s.open_case(20);
  find_all_items(s, opening_dump(20), 1.0).until(9.0).tap(kCentre).until(9.5);
  // The flush comes between the two taps so that the first tap's sound is not counted in the
  // "second" dump, which must be silent. Waiting until 10.5 gets the cards out of the way before
  // the parts are moved.
  s.tap(c.first).wait(c.gap).flush().tap(c.second).dump("second").until(10.5);
  place_parts(s, jigsaw_layout(20), {1, 2, 3, 4, 5});
  const double t = s.now();
  // At 3.5 s both endings have settled: the guilty one waits with its arrest button in place since
  // 1.6, and the innocent one has shown the failed banner since 3.0.
  s.until(t + 3.5).dump("verdict");
  const Play p = play(s);

  EXPECT_TRUE(effects(p.at("second")).empty());
  const json& end = p.at("verdict");
  if (c.guilty_first) {
    EXPECT_TRUE(at_spot(end, "criminal_card", kLeftCard));
    EXPECT_TRUE(at_spot(end, "match_found_stamp", kStamp));
    EXPECT_TRUE(at_spot(end, "arrest_button", kArrest));
    EXPECT_TRUE(off_screen(end, "no_match_stamp"));
    EXPECT_TRUE(off_screen(end, "suspect_card"));
    EXPECT_TRUE(off_screen(end, "failed_banner"));
  } else {
    EXPECT_TRUE(off_screen(end, "criminal_card"));
    EXPECT_TRUE(off_screen(end, "match_found_stamp"));
    EXPECT_TRUE(off_screen(end, "arrest_button"));
    EXPECT_TRUE(at_spot(end, "failed_banner", kCentre));
  }
}

// Runs the test once for each entry of the shared list of picks, and pick_name supplies the name
// each run is reported under.
INSTANTIATE_TEST_SUITE_P(Cards, CaseTwentyOneChoice, ::testing::ValuesIn(kCardPicks), pick_name);

// All five items found just before the time-out: the switch due after it never comes, so
// neither the cards nor the jigsaw can be reached and the case stays lost.
TEST(CaseTwentyLost, TimeOutKeepsTheSuspectsAndTheJigsawShut) {
  Script s;
  // Starting from a solved flag makes the loss visible: the time-out has to bring it down from 2
  // to 1, which a fresh start could not show.
  s.line("flag 20 2").open_case(20);
  find_all_items(s, opening_dump(20), 114);
  // The flush at 120.5 empties the record just before the loss, so the "out" dump holds the single
  // "game over" line and nothing from the search. The one at 125 does the same for the taps that
  // follow.
  s.until(120.5).flush().until(121).dump("out").until(125).flush();
  // These taps cover each way on: the evidence card's place, both cards and the hint button. None
  // may make a sound, and the nodes must still be where the set-up put them, in their wings or
  // parked.
  s.tap(kCentre).wait(1).tap(kLeftCard).tap(kRightCard).tap(kHintButton);
  s.until(130).dump("later");
  const Play p = play(s);

  EXPECT_EQ(simtest::logs(p.at("out")), std::vector<std::string>{"game over"});
  EXPECT_EQ(flag20(p.at("out")), 1);
  const json& later = p.at("later");
  EXPECT_TRUE(effects(later).empty());
  EXPECT_TRUE(at_spot(later, "evidence_panel", kPark));
  EXPECT_TRUE(at_spot(later, "criminal_card", kLeftWing));
  EXPECT_TRUE(at_spot(later, "suspect_card", kRightWing));
  EXPECT_TRUE(at_spot(later, "scan_panel", kRightWing));
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(at_spot(later, loose(k), kRightWing));
  EXPECT_TRUE(at_spot(later, "failed_banner", kCentre));
  EXPECT_EQ(flag20(later), 1);
}

}  // namespace
}  // namespace casetest
