// Case 9 played from its card: the camera and its five photos, the choice that follows, both
// verdicts with their timings, and a lost case staying lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "tests/cases/case_play.h"

namespace casetest {
namespace {

using simtest::effects;
using simtest::logs;
using simtest::node;

constexpr int kCase = 9;
constexpr int kFlag = kCase - 1;  // index of lock_var9 in a dump's flags
constexpr Spot kCamera{512, 384};
constexpr Spot kCameraButton{754, 355};
constexpr Spot kPhoto{452, 354};
constexpr Spot kBanner{512, 615};
constexpr const char* kPhotos[5] = {"photo_sprite_1", "photo_sprite_2", "photo_sprite_3",
                                    "photo_sprite_4", "photo_sprite_5"};

const json& layout() {
  return opening_dump(kCase);
}

// Case 9 opened from its card, its five items found from 1 s on; the switch comes at 9 s.
Script search_done() {
  Script s;
  s.open_case(kCase);
  find_all_items(s, layout(), 1.0);
  return s;
}

// On from search_done(): the evidence card at 9 s, the camera in place at 9.5 s, the five
// presses at 10 .. 14 s; the cards are in at 14.5 s.
Script& reach_choice(Script& s) {
  s.until(9.0).tap(kCentre).until(10);
  for (int press = 0; press < 5; ++press) s.until(10 + press).tap(kCameraButton);
  return s.until(14.5);
}

// The whole solved path in one run: the photo step with every press, the criminal picked at
// c and the arrest tapped at a.
class PhotoPath : public ::testing::Test {
 protected:
  static constexpr double p = 9.0;   // evidence card
  static constexpr double c = 14.5;  // criminal card
  static constexpr double a = 15.5;  // arrest

  static void SetUpTestSuite() {
    Script s;
    s.open_case(kCase).dump("open");
    find_all_items(s, layout(), 1.0);
    s.until(8.9).dump("8.9").until(p).dump("switch");
    s.flush().tap(kCentre).dump("panel").until(p + 0.25).dump("p+0.25");
    s.until(p + 0.5).dump("p+0.5");
    for (int press = 1; press <= 5; ++press) {
      const double t = 9 + press;
      s.until(t).dump("before " + std::to_string(press));
      s.tap(kCameraButton).dump("press " + std::to_string(press));
    }
    s.until(14.25).dump("cards halfway").until(c).dump("cards in");
    s.flush().tap(kLeftCard).dump("c").until(c + 0.15).dump("c+0.15");
    s.until(c + 0.3).dump("c+0.3").until(c + 0.5).dump("c+0.5");
    s.until(a).flush().tap(kArrest).dump("a").until(a + 0.15).dump("a+0.15");
    s.until(a + 0.3).dump("a+0.3").until(a + 2.9).dump("a+2.9").until(a + 3).dump("a+3");
    s.until(a + 5).flush().tap(kLevelButton).dump("level button").wait(0.1).dump("select");
    for (int page = 1; page < 10; ++page) s.line("tap 950 384");
    s.dump("page 10").tap(kCentre).wait(0.1).dump("case 10");
    run = new Play(play(s));
  }
  static void TearDownTestSuite() {
    delete run;
    run = nullptr;
  }
  static const json& at(const std::string& label) { return run->at(label); }

  static Play* run;
};

Play* PhotoPath::run = nullptr;

// Every role of case 9 as set-up leaves it, in the order of creation.
constexpr Role kRoles[] = {
    {"bg_sprite", "level-9-bg.png", {512, 384}, 0},
    {"panel_sprite", "panel.png", {512, 50}, 0},
    {"clue_sprite_1", "level-9-obb-1.png", {922, 465}, 0},
    {"clue_sprite_2", "level-9-obb-2.png", {192, 276}, 0},
    {"clue_sprite_3", "level-9-obb-3.png", {168, 154}, 0},
    {"clue_sprite_4", "level-9-obb-4.png", {71, 289}, 0},
    {"evidence_sprite", "level-9-evidence.png", {934, 176}, 0},
    {"clue_icon_1", "level-9-obb-1.png", {250, 40}, 0},
    {"clue_icon_2", "level-9-obb-2.png", {383, 40}, 0},
    {"clue_icon_3", "level-9-obb-3.png", {515, 40}, 0},
    {"clue_icon_4", "level-9-obb-4.png", {647, 40}, 0},
    {"evidence_icon", "level-9-panel-evidence.png", {771, 40}, 0},
    {"new_evidence_badge", "new-evidence.png", {934, 176}, 0},
    {"hint_label", "2", {980, 40}, 5},
    {"hint_button", "Icon-Small.png", {980, 37}, 0, false},
    {"suspects_backdrop", "suspects-bg.png", kPark, 0},
    {"evidence_panel", "level-9-evidence-panel.png", kPark, 0},
    {"criminal_card", "level-9-criminal.png", {-2500, 384}, 10},
    {"suspect_card", "level-9-suspect.png", {2500, 384}, 0},
    {"camera_sprite", "camera.png", {2500, 384}, 0},
    {"camera_button", "Icon-Small.png", {2500, 384}, 0, false},
    {"photo_sprite_1", "photo-1.png", {-2500, 384}, 0},
    {"photo_sprite_2", "photo-2.png", {2500, 384}, 0},
    {"photo_sprite_3", "photo-3.png", {2500, 384}, 0},
    {"photo_sprite_4", "photo-4.png", {2500, 384}, 0},
    {"photo_sprite_5", "photo-5.png", {2500, 384}, 0},
    {"match_found_stamp", "match-found.png", {2500, 120}, 0},
    {"no_match_stamp", "no-match-found.png", {2500, 120}, 0},
    {"arrest_button", "arreste.png", {-2500, 120}, 10},
    {"officer_sprite", "male-officer.png", {-2500, 384}, 0},
    {"jail_sprite", "jail.png", {250, 1500}, 10},
    {"view_all_banner", "view-all-photos.png", {512, 1500}, 1},
    {"solved_banner", "congratulations-case-solved.png", kPark, 20},
    {"failed_banner", "case-failed.png", kPark, 20},
    {"level_button", "level.png", kPark, 20},
    {"timer_label", "02:00", {40, 40}, 0},
};

TEST_F(PhotoPath, SetUpPlacesTheThirtySixRolesInOrder) {
  const json& d = at("open");
  EXPECT_EQ(d.at("scene"), "level_9");
  EXPECT_EQ(plays(d, "Finger_Cut_Sond.mp3"), 1);
  ASSERT_EQ(d.at("nodes").size(), std::size(kRoles));
  // The touch areas hidden; drawn by z-order, then in the order of creation: the photos over
  // the camera, the jail over the criminal's card.
  expect_roles(d, kRoles);
  for (const Role& r : kRoles) {
    SCOPED_TRACE(r.name);
    const double scale = r.name == std::string("new_evidence_badge") ? 0 : 1;
    EXPECT_EQ(node(d, r.name).at("scale"), json::array({scale, scale}));
  }
}

TEST_F(PhotoPath, SearchEndsInTheStandardSwitch) {
  EXPECT_TRUE(off_screen(at("8.9"), "suspects_backdrop"));
  const json& d = at("switch");
  EXPECT_TRUE(at_spot(d, "suspects_backdrop", kCentre));
  EXPECT_TRUE(at_spot(d, "evidence_panel", kCentre));
  for (const char* away : {"panel_sprite", "clue_icon_1", "clue_icon_4", "evidence_icon"})
    EXPECT_TRUE(at_spot(d, away, kPark));
  EXPECT_TRUE(at_spot(d, "timer_label", kFar));
  // The countdown stopped where it stood; the photo step has no time limit.
  EXPECT_EQ(node(d, "timer_label").at("text"), "01:51");
  EXPECT_EQ(node(at("a+3"), "timer_label").at("text"), "01:51");
}

TEST_F(PhotoPath, EvidenceCardBringsTheCameraAndTheBanner) {
  const json& tapped = at("panel");
  EXPECT_EQ(effects(tapped), std::vector<std::string>{"touch.mp3"});
  EXPECT_TRUE(at_spot(tapped, "evidence_panel", kPark));
  // The cards wait for the photos; no photo is on the camera yet.
  for (const char* away : {"criminal_card", "suspect_card", "photo_sprite_1"})
    EXPECT_TRUE(off_screen(at("p+0.5"), away));
  // Half of the 0.5 s slides: camera and button from the right, the banner from above.
  const json& halfway = at("p+0.25");
  EXPECT_TRUE(at_spot(halfway, "camera_sprite", {1506, 384}));
  EXPECT_TRUE(at_spot(halfway, "camera_button", {1627, 369.5}));
  EXPECT_TRUE(at_spot(halfway, "view_all_banner", {512, 1057.5}));
  const json& in = at("p+0.5");
  EXPECT_TRUE(at_spot(in, "camera_sprite", kCamera));
  EXPECT_TRUE(at_spot(in, "camera_button", kCameraButton));
  EXPECT_TRUE(at_spot(in, "view_all_banner", kBanner));
}

TEST_F(PhotoPath, EachPressShowsTheNextPhotoInPlaceOfTheLast) {
  for (int press = 1; press <= 4; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    const json& d = at("press " + std::to_string(press));
    EXPECT_EQ(effects(d), std::vector<std::string>{"touch.mp3"});
    EXPECT_TRUE(at_spot(d, kPhotos[press - 1], kPhoto));
    for (int other = 0; other < 5; ++other) {
      if (other == press - 1) continue;
      EXPECT_TRUE(off_screen(d, kPhotos[other])) << kPhotos[other];
    }
    if (press > 1) {
      EXPECT_TRUE(at_spot(d, kPhotos[press - 2], kPark));
    }
    EXPECT_TRUE(at_spot(d, "camera_sprite", kCamera));
    // The photo stays on the camera until the next press, a second later.
    EXPECT_TRUE(at_spot(at("before " + std::to_string(press + 1)), kPhotos[press - 1], kPhoto));
  }
}

TEST_F(PhotoPath, FifthPressGoesStraightToTheSuspects) {
  const json& d = at("press 5");
  EXPECT_EQ(effects(d), std::vector<std::string>{"touch.mp3"});
  for (const char* gone :
       {"photo_sprite_4", "photo_sprite_5", "camera_sprite", "camera_button", "view_all_banner"})
    EXPECT_TRUE(at_spot(d, gone, kPark));
  const json& halfway = at("cards halfway");
  EXPECT_TRUE(at_spot(halfway, "criminal_card", {-1125, 384}));
  EXPECT_TRUE(at_spot(halfway, "suspect_card", {1636, 384}));
  const json& in = at("cards in");
  EXPECT_TRUE(at_spot(in, "criminal_card", kLeftCard));
  EXPECT_TRUE(at_spot(in, "suspect_card", kRightCard));
  for (const char* photo : kPhotos) EXPECT_TRUE(off_screen(in, photo)) << photo;
}

TEST_F(PhotoPath, NeverShowsPhotoFiveTheMatchStampOrAScan) {
  for (const auto& [label, index] : run->labels) {
    SCOPED_TRACE(label);
    const json& d = run->at(label);
    if (d.at("scene") != "level_9") continue;
    EXPECT_TRUE(off_screen(d, "photo_sprite_5"));
    EXPECT_TRUE(off_screen(d, "match_found_stamp"));
    for (const char* absent : {"magnifier", "criminal_match_panel", "suspect_match_panel",
                               "scan_panel", "match_type_sprite"})
      EXPECT_FALSE(simtest::has_node(d, absent)) << absent;
  }
}

TEST_F(PhotoPath, CriminalCardBringsTheArrestButtonAtOnce) {
  EXPECT_EQ(effects(at("c")), std::vector<std::string>{"touch.mp3"});
  // The 0.3 s slide of the button and the 0.5 s one of the other card, caught on their way.
  const json& moving = at("c+0.15");
  EXPECT_TRUE(at_spot(moving, "arrest_button", {-1130, 120}));
  EXPECT_TRUE(at_spot(moving, "suspect_card", {1290.4, 384}));
  EXPECT_TRUE(at_spot(at("c+0.3"), "arrest_button", kArrest));
  const json& settled = at("c+0.5");
  EXPECT_TRUE(at_spot(settled, "suspect_card", {2500, 384}));
  EXPECT_TRUE(at_spot(settled, "criminal_card", kLeftCard));
  EXPECT_TRUE(off_screen(settled, "no_match_stamp"));
}

TEST_F(PhotoPath, ArrestThenSolvedThreeSecondsLater) {
  const json& tap = at("a");
  EXPECT_EQ(effects(tap),
            (std::vector<std::string>{"touch.mp3", "jailsound.mp3", "policeavechhe.mp3"}));
  for (const char* gone : {"suspect_card", "arrest_button", "match_found_stamp", "view_all_banner"})
    EXPECT_TRUE(at_spot(tap, gone, kPark));
  EXPECT_TRUE(at_spot(at("a+0.15"), "officer_sprite", {-864, 384}));
  EXPECT_TRUE(at_spot(at("a+0.15"), "jail_sprite", {250, 942}));
  const json& in = at("a+0.3");
  EXPECT_TRUE(at_spot(in, "officer_sprite", kRightCard));
  EXPECT_TRUE(at_spot(in, "jail_sprite", kLeftCard));
  EXPECT_TRUE(at_spot(in, "criminal_card", kLeftCard));

  const json& before = at("a+2.9");
  EXPECT_TRUE(off_screen(before, "solved_banner"));
  EXPECT_EQ(before.at("flags")[kFlag], 1);
  const json& d = at("a+3");
  EXPECT_TRUE(at_spot(d, "solved_banner", kCentre));
  EXPECT_TRUE(at_spot(d, "level_button", kLevelButton));
  for (const char* gone : {"officer_sprite", "jail_sprite", "criminal_card"})
    EXPECT_TRUE(at_spot(d, gone, kPark));
  EXPECT_TRUE(off_screen(d, "failed_banner"));
  EXPECT_EQ(d.at("flags")[kFlag], 2);
}

TEST_F(PhotoPath, SolvedCaseOpensCaseTen) {
  EXPECT_EQ(effects(at("level button")), std::vector<std::string>{"button_tap.mp3"});
  EXPECT_EQ(at("select").at("scene"), "level_screen");
  const json& page = at("page 10");
  EXPECT_TRUE(at_spot(page, "case_card_10", kCentre));
  EXPECT_TRUE(off_screen(page, "lock_icon_10"));
  EXPECT_EQ(at("case 10").at("scene"), "level_10");
}

// The camera button is off screen until the evidence card sends it in, and moves its box
// with it: a press while it slides counts.
TEST(PhotoStep, PressDuringTheCamerasSlideCounts) {
  // Nine tenths of the way from (2500, 384) to (754, 355), 0.45 s after the card's tap.
  const Spot sliding{2500 - 0.9 * 1746, 384 - 0.9 * 29};
  Script s = search_done();
  s.until(9.0).flush().tap(kCameraButton).dump("too early");
  s.tap(kCentre).until(9.45).dump("sliding").tap(sliding).dump("pressed");
  s.until(9.5).dump("in").tap(kCameraButton).dump("second");
  const Play p = play(s);

  const json& early = p.at("too early");
  EXPECT_TRUE(effects(early).empty());
  EXPECT_TRUE(off_screen(early, "photo_sprite_1"));
  const json& button = node(p.at("sliding"), "camera_button");
  const auto& box = button.at("box");
  ASSERT_TRUE(sliding.x >= box[0] && sliding.x <= box[2] && sliding.y >= box[1] &&
              sliding.y <= box[3])
      << "the press misses camera_button at x " << button.at("x");
  EXPECT_EQ(button.at("actions"), 1);

  const json& pressed = p.at("pressed");
  EXPECT_EQ(effects(pressed), std::vector<std::string>{"touch.mp3"});
  EXPECT_TRUE(at_spot(pressed, "photo_sprite_1", kPhoto));
  // The slide goes on to its end, and the next press shows the second photo.
  EXPECT_TRUE(at_spot(p.at("in"), "camera_button", kCameraButton));
  EXPECT_TRUE(at_spot(p.at("second"), "photo_sprite_2", kPhoto));
  EXPECT_TRUE(at_spot(p.at("second"), "photo_sprite_1", kPark));
}

// Picking the innocent suspect shows the no-match stamp at once and loses the case 2 s
// later, leaving the progress flag as an earlier visit left it.
class CaseNineInnocentPick : public ::testing::TestWithParam<int> {};

TEST_P(CaseNineInnocentPick, NoMatchAtOnceFailedTwoSecondsLater) {
  const int flag = GetParam();
  Script s;
  s.line("flag 9 " + std::to_string(flag));
  s.open_case(kCase);
  find_all_items(s, layout(), 1.0);
  reach_choice(s);
  const double t = s.now();
  s.flush().tap(kRightCard).dump("tap").until(t + 0.15).dump("0.15");
  s.until(t + 0.3).dump("0.3").until(t + 0.5).dump("0.5");
  s.until(t + 1.9).dump("1.9").until(t + 2.0).dump("2.0").until(t + 10).dump("10");
  const Play p = play(s);

  EXPECT_EQ(effects(p.at("tap")), std::vector<std::string>{"touch.mp3"});
  const json& moving = p.at("0.15");
  EXPECT_TRUE(at_spot(moving, "no_match_stamp", {1635, 120}));
  EXPECT_TRUE(at_spot(moving, "criminal_card", {-575, 384}));
  EXPECT_TRUE(at_spot(p.at("0.3"), "no_match_stamp", kStamp));
  const json& settled = p.at("0.5");
  EXPECT_TRUE(at_spot(settled, "criminal_card", {-2500, 384}));
  EXPECT_TRUE(at_spot(settled, "suspect_card", kRightCard));
  EXPECT_TRUE(off_screen(settled, "arrest_button"));
  EXPECT_TRUE(off_screen(p.at("1.9"), "failed_banner"));

  const json& lost = p.at("2.0");
  EXPECT_TRUE(at_spot(lost, "failed_banner", kCentre));
  EXPECT_TRUE(at_spot(lost, "level_button", kLevelButton));
  for (const char* gone : {"suspect_card", "no_match_stamp", "view_all_banner"})
    EXPECT_TRUE(at_spot(lost, gone, kPark));
  const json& end = p.at("10");
  EXPECT_TRUE(off_screen(end, "solved_banner"));
  EXPECT_TRUE(off_screen(end, "arrest_button"));
  EXPECT_EQ(end.at("flags")[kFlag], flag);
}

INSTANTIATE_TEST_SUITE_P(EarlierFlag, CaseNineInnocentPick, ::testing::Values(1, 2));

// One pick per case: a tap on the other card, in the same moment or while it slides out,
// counts for nothing.
class CaseNineOnePick : public ::testing::TestWithParam<CardPicks> {};

TEST_P(CaseNineOnePick, SecondCardTapIsIgnored) {
  const CardPicks& c = GetParam();
  Script s = search_done();
  reach_choice(s);
  const double t = s.now();
  s.flush().tap(c.first).wait(c.gap).dump("first").tap(c.second).dump("second");
  s.until(t + 3).dump("3").until(t + 8).tap(kArrest).until(t + 12).dump("12");
  const Play p = play(s);

  EXPECT_EQ(plays(p.at("first"), "touch.mp3"), 1);
  ASSERT_TRUE(second_tap_lands(p.at("first"), c));
  EXPECT_TRUE(effects(p.at("second")).empty());
  const json& verdict = p.at("3");
  const json& end = p.at("12");
  if (c.guilty_first) {
    EXPECT_TRUE(at_spot(verdict, "arrest_button", kArrest));
    EXPECT_TRUE(off_screen(verdict, "no_match_stamp"));
    EXPECT_TRUE(off_screen(verdict, "failed_banner"));
    EXPECT_TRUE(at_spot(end, "solved_banner", kCentre));
    EXPECT_TRUE(off_screen(end, "failed_banner"));
    EXPECT_EQ(end.at("flags")[kFlag], 2);
  } else {
    EXPECT_TRUE(at_spot(verdict, "failed_banner", kCentre));
    EXPECT_TRUE(off_screen(verdict, "arrest_button"));
    EXPECT_TRUE(off_screen(end, "solved_banner"));
    EXPECT_EQ(end.at("flags")[kFlag], 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cards, CaseNineOnePick, ::testing::ValuesIn(kCardPicks), pick_name);

// The countdown runs out: flag 1 over an earlier 2, and nothing after it leads to the camera
// or a verdict. Either the last item is tapped after the time-out, or all five were found
// just before it and the switch would come after it.
struct LateFinds {
  const char* name;
  double first_find;  // case second of the first of five finds, one second apart
};

void PrintTo(const LateFinds& f, std::ostream* os) {
  *os << f.name;
}

class CaseNineLostCase : public ::testing::TestWithParam<LateFinds> {};

TEST_P(CaseNineLostCase, TimedOutStaysLost) {
  Script s;
  s.line("flag 9 2");
  s.open_case(kCase);
  // The finds, with the dumps just before and at the time-out among them.
  bool timed_out = false;
  const auto time_out = [&] {
    s.until(120.9).dump("120.9").until(121).dump("121");
    timed_out = true;
  };
  for (int item = 0; item < 5; ++item) {
    const double find = GetParam().first_find + item;
    if (find > 121 && !timed_out) time_out();
    s.until(find).tap(item_spot(layout(), item));
  }
  if (!timed_out) time_out();
  s.until(130).flush();
  for (Spot spot : {kCentre, kCameraButton, kCameraButton, kLeftCard, kRightCard, kArrest})
    s.tap(spot).wait(0.6);
  s.dump("taps").until(140).dump("end");
  const Play p = play(s);

  EXPECT_EQ(p.at("120.9").at("flags")[kFlag], 2);
  const json& out = p.at("121");
  EXPECT_EQ(logs(out), std::vector<std::string>{"game over"});
  EXPECT_TRUE(at_spot(out, "failed_banner", kCentre));
  EXPECT_EQ(out.at("flags")[kFlag], 1);
  EXPECT_TRUE(effects(p.at("taps")).empty());
  for (const json* d : {&p.at("taps"), &p.at("end")}) {
    EXPECT_TRUE(at_spot(*d, "evidence_panel", kPark));
    EXPECT_TRUE(at_spot(*d, "timer_label", {40, 40}));
    for (const char* away : {"camera_sprite", "photo_sprite_1", "criminal_card", "suspect_card",
                             "arrest_button", "no_match_stamp", "solved_banner"})
      EXPECT_TRUE(off_screen(*d, away)) << away;
    EXPECT_EQ(d->at("flags")[kFlag], 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Finds, CaseNineLostCase,
                         ::testing::Values(LateFinds{"last_item_after_time_out", 117.5},
                                           LateFinds{"switch_due_after_time_out", 114}),
                         [](const auto& test) { return std::string(test.param.name); });

// The back key at every quarter second of both paths, the photo step included: always the
// case select screen, and lock_var9 only as the outcome wrote it (2 once the solved banner
// showed, never on the failed path). Nothing the case had pending reaches the screen after.
struct BackKeyPath {
  const char* name;
  Spot card;
  double solved_at;  // case second lock_var9 becomes 2; negative when it never does
  double end;        // case second after which nothing more happens
};

void PrintTo(const BackKeyPath& b, std::ostream* os) {
  *os << b.name;
}

class CaseNineBackKey : public ::testing::TestWithParam<BackKeyPath> {};

TEST_P(CaseNineBackKey, LeavesForCaseSelectWithOnlyTheOutcomesFlag) {
  const BackKeyPath& b = GetParam();
  // Finds at 1 .. 5 s, the evidence card at 9 s, presses at 10 .. 14 s, the card at 14.5 s,
  // the arrest at 15 s (the button is in at 14.8 s).
  std::vector<std::pair<double, Spot>> steps;
  for (int item = 0; item < 5; ++item) steps.push_back({1.0 + item, item_spot(layout(), item)});
  steps.push_back({9.0, kCentre});
  for (int press = 0; press < 5; ++press) steps.push_back({10.0 + press, kCameraButton});
  steps.push_back({14.5, b.card});
  steps.push_back({15.0, kArrest});

  Script s;
  std::vector<double> moments;
  for (int quarter = 1; quarter * 0.25 <= b.end; ++quarter) {
    const double q = quarter * 0.25;
    moments.push_back(q);
    s.line("flag 9 1").open_case(kCase);
    for (const auto& [at, where] : steps)
      if (at <= q) s.until(at).tap(where);
    s.until(q).line("back").wait(0.1).dump("back " + std::to_string(quarter));
    s.wait(4).dump("later " + std::to_string(quarter));
    s.line("tap 50 620").wait(0.1);  // home, so that the next round starts at the title
  }
  const Play p = play(s);

  for (std::size_t k = 0; k < moments.size(); ++k) {
    SCOPED_TRACE("back at " + std::to_string(moments[k]) + " s");
    const int expected = b.solved_at >= 0 && moments[k] >= b.solved_at ? 2 : 1;
    for (const char* label : {"back ", "later "}) {
      const json& d = p.at(label + std::to_string(k + 1));
      EXPECT_EQ(d.at("scene"), "level_screen");
      EXPECT_EQ(d.at("flags").at(kFlag), expected);
    }
    EXPECT_TRUE(simtest::events_of(p.at("later " + std::to_string(k + 1)), "scene").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, CaseNineBackKey,
                         ::testing::Values(BackKeyPath{"solved", kLeftCard, 18.0, 19},
                                           BackKeyPath{"failed", kRightCard, -1, 17}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace casetest
