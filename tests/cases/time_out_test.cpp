// Case 1's countdown running out, and a lost case staying lost.
#include <gtest/gtest.h>

#include "tests/cases/case_play.h"

namespace casetest {
namespace {

using simtest::effects;
using simtest::logs;
using simtest::node;

// The time-out writes flag 1, also over a 2 from an earlier solve, and only the level
// button leads on.
class TimeOut : public ::testing::TestWithParam<int> {};

TEST_P(TimeOut, At121SecondsShowsTheFailedBannerAndWritesFlagOne) {
  Script s;
  s.line("flag 1 " + std::to_string(GetParam())).open_case1();
  s.until(119).dump("119").until(120).dump("120").until(120.9).dump("120.9");
  s.until(121).dump("121").until(126).dump("126");
  s.tap(kLevelButton).dump("level button").wait(0.1).dump("select");
  // Case 2 waits on the next page, locked again whatever the earlier flag was.
  s.line("tap 950 384").wait(0.1).dump("page 2").tap(kCentre).wait(0.1).dump("case 2 tapped");
  const Play p = play(s);

  EXPECT_EQ(node(p.at("119"), "timer_label").at("text"), "00:01");
  EXPECT_EQ(node(p.at("120"), "timer_label").at("text"), "00:00");
  const json& before = p.at("120.9");
  EXPECT_TRUE(logs(before).empty());
  EXPECT_TRUE(off_screen(before, "failed_banner"));
  EXPECT_EQ(before.at("flags")[0], GetParam());

  const json& out = p.at("121");
  EXPECT_EQ(logs(out), std::vector<std::string>{"game over"});
  EXPECT_TRUE(at_spot(out, "suspects_backdrop", kCentre));
  EXPECT_TRUE(at_spot(out, "failed_banner", kCentre));
  EXPECT_TRUE(at_spot(out, "level_button", kLevelButton));
  EXPECT_EQ(node(out, "timer_label").at("text"), "00:00");
  EXPECT_EQ(out.at("flags")[0], 1);
  EXPECT_TRUE(logs(p.at("126")).empty()) << "the countdown goes on after the time-out";

  EXPECT_EQ(effects(p.at("level button")), std::vector<std::string>{"button_tap.mp3"});
  EXPECT_EQ(p.at("select").at("scene"), "level_screen");
  EXPECT_TRUE(at_spot(p.at("page 2"), "case_card_2", kCentre));
  EXPECT_TRUE(at_spot(p.at("page 2"), "lock_icon_2", kCentre));
  EXPECT_EQ(p.at("case 2 tapped").at("scene"), "level_screen");
}

INSTANTIATE_TEST_SUITE_P(EarlierFlag, TimeOut, ::testing::Values(1, 2));

// After the time-out a player tapping blindly gets nowhere: no item, hint, switch to the
// suspects or verdict follows. Either the last item is tapped after the time-out, or all
// five were found just before it and the switch to the suspects would come after it.
struct LateFinds {
  const char* name;
  double first_find;  // case second of the first of five finds, one second apart
};

void PrintTo(const LateFinds& f, std::ostream* os) {
  *os << f.name;
}

class LostCase : public ::testing::TestWithParam<LateFinds> {};

TEST_P(LostCase, StaysLostAfterTheTimeOut) {
  const json& layout = opening_dump();
  Script s;
  s.open_case1();
  for (int item = 0; item < 5; ++item) {
    s.until(GetParam().first_find + item);
    if (s.now() > 121) s.flush();
    s.tap(item_spot(layout, item));
    if (s.now() > 121) s.dump("after late find");
  }
  s.until(130).flush().tap(kHintButton).tap(kCentre).tap(kLeftCard).tap(kRightCard).dump("taps");
  s.until(145).tap(kArrest).until(150).dump("end");
  const Play p = play(s);

  if (GetParam().first_find + 4 > 121) {
    const json& after = p.at("after late find");
    EXPECT_EQ(plays(after, "Change_Sound.mp3"), 0);
    EXPECT_TRUE(at_spot(after, "evidence_sprite", {758, 386}));
    EXPECT_EQ(node(after, "evidence_sprite").at("actions"), 0);
    EXPECT_EQ(count_named(after, "found_effect"), 4);
  }
  const json& taps = p.at("taps");
  EXPECT_TRUE(effects(taps).empty());
  EXPECT_EQ(node(taps, "hint_label").at("text"), "2");
  EXPECT_EQ(count_named(taps, "hint_effect"), 0);
  for (const json* d : {&taps, &p.at("end")}) {
    EXPECT_TRUE(at_spot(*d, "failed_banner", kCentre));
    EXPECT_TRUE(at_spot(*d, "evidence_panel", kPark));
    EXPECT_TRUE(off_screen(*d, "criminal_card"));
    EXPECT_TRUE(off_screen(*d, "suspect_card"));
    EXPECT_TRUE(off_screen(*d, "solved_banner"));
    EXPECT_TRUE(at_spot(*d, "timer_label", {40, 40}));
    EXPECT_EQ(d->at("flags")[0], 1);
  }
  EXPECT_TRUE(effects(p.at("end")).empty());
}

INSTANTIATE_TEST_SUITE_P(Finds, LostCase,
                         ::testing::Values(LateFinds{"last_item_after_time_out", 117.5},
                                           LateFinds{"switch_due_after_time_out", 114}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace casetest
