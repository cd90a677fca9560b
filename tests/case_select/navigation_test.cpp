// Entering and leaving the case select screen: the interstitial request at every entry, the
// home button and the back key, and the log line of every touch end.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/case_select/select_script.h"

namespace select_test {
namespace {

struct Leave {
  const char* name;
  std::string before;
  const char* action;
  std::vector<std::string> sounds;
};

// Names the row in test output.
void PrintTo(const Leave& row, std::ostream* os) {
  *os << row.name;
}

class LeaveToTitle : public ::testing::TestWithParam<Leave> {};

TEST_P(LeaveToTitle, ReturnsToTheTitleScreen) {
  const Leave& l = GetParam();
  const simtest::SimRun run =
      run_ok(open_select() + l.before + "dump\n" + l.action + settle + "dump\n");
  ASSERT_EQ(run.dumps.size(), 2u);
  const nlohmann::json& d = run.dumps[1];
  EXPECT_EQ(d.at("scene"), "HelloWorld");
  EXPECT_EQ(scenes_entered(d), std::vector<std::string>{"HelloWorld"});
  EXPECT_EQ(simtest::effects(d), l.sounds);
  EXPECT_EQ(interstitials(d), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveToTitle,
    ::testing::Values(Leave{"home_button_on_card_1", "", home_tap, {"touch.mp3"}},
                      Leave{"home_button_on_card_5", times(4, next_tap), home_tap, {"touch.mp3"}},
                      Leave{"back_key_on_card_1", "", "back\n", {}},
                      Leave{"back_key_on_card_20", times(19, next_tap), "back\n", {}}),
    row_name<Leave>);

// Every entry asks the host for one interstitial: from the title, and on each return from a
// case by its back key. Each entry starts afresh on card 1.
TEST(Entry, EveryEntryRequestsOneInterstitial) {
  const std::string script = open_select() + "dump\n" +                 // 0: from the title
                             card_tap + settle + "dump\n" +             // 1: in case 1
                             "back\n" + settle + "dump\n" +             // 2: back from case 1
                             times(3, next_tap) + times(3, back_tap) +  //
                             card_tap + settle + "dump\n" +             // 3: in case 1 again
                             "back\n" + settle + "dump\n" +             // 4: back again
                             home_tap + settle + "dump\n" +             // 5: title
                             "tap 696 323\n" + settle + "dump\n";       // 6: from the title again
  const simtest::SimRun run = run_ok(script);
  ASSERT_EQ(run.dumps.size(), 7u);
  const std::vector<std::string> scenes{"level_screen", "level_1",    "level_screen", "level_1",
                                        "level_screen", "HelloWorld", "level_screen"};
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    SCOPED_TRACE("dump " + std::to_string(i));
    const nlohmann::json& d = run.dumps[i];
    ASSERT_EQ(d.at("scene"), scenes[i]);
    EXPECT_EQ(interstitials(d), scenes[i] == "level_screen" ? 1 : 0);
    if (scenes[i] == "level_screen") {
      expect_card_shown(d, 1);
      EXPECT_FALSE(simtest::on_screen(simtest::node(d, "back_button")));
    }
  }
}

// One "x=%f,y=%f" line for every touch end, with the point where it ended, whatever it hit;
// touches that begin or move write nothing.
TEST(TouchLog, OneLinePerTouchEnd) {
  const std::string script = open_select() + "dump\n" + next_tap + "tap 10 10\n" +
                             "down 500 500\nmove 600 600\nup 700 700.5\n" +
                             "down 200 300\nmove 250 350\ndump\n" + "up 260 360\n" + back_tap +
                             card_tap + "dump\n";
  const simtest::SimRun run = run_ok(script);
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_EQ(touch_logs(run.dumps[1]),
            (std::vector<std::string>{"x=950.000000,y=384.000000", "x=10.000000,y=10.000000",
                                      "x=700.000000,y=700.500000"}));
  EXPECT_EQ(touch_logs(run.dumps[2]),
            (std::vector<std::string>{"x=260.000000,y=360.000000", "x=83.000000,y=384.000000",
                                      "x=512.000000,y=384.000000"}));
}

}  // namespace
}  // namespace select_test
