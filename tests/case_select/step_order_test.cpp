// The order of the touch steps, seen with cards as large as the screen: every step runs on
// every touch, a hit does not end the handler, and later steps see what earlier ones moved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/case_select/select_script.h"

namespace select_test {
namespace {

// The generated pack with every case card replaced by a screen-sized picture, so a card in
// the middle lies under the home, next and back buttons too. One folder per test process.
const std::string& wide_card_pack() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    const fs::path d =
        fs::path(::testing::TempDir()) / ("case-select-wide-cards-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::copy(CASEBOOK_ASSET_PACK, d, fs::copy_options::recursive);
    for (int k = 1; k <= casebook::kCaseCount; ++k)
      fs::copy_file(d / "level-screen-bg.png", d / ("level-" + std::to_string(k) + ".png"),
                    fs::copy_options::overwrite_existing);
    return d.string();
  }();
  static const struct Cleanup {
    ~Cleanup() { std::filesystem::remove_all(dir); }
  } cleanup;
  return dir;
}

struct Order {
  const char* name;
  std::vector<int> solved;
  std::string before;  // presses that reach the starting card
  const char* touch;
  std::vector<std::string> sounds;  // the touch's own sounds, in order
  const char* scene;                // the scene running afterwards
  int card_shown;                   // when the screen stays
};

// Names the row in test output.
void PrintTo(const Order& row, std::ostream* os) {
  *os << row.name;
}

class StepOrder : public ::testing::TestWithParam<Order> {};

TEST_P(StepOrder, LaterStepsSeeWhatEarlierStepsMoved) {
  const Order& o = GetParam();
  const simtest::SimRun run = simtest::run_sim(
      open_select(o.solved) + o.before + settle + "dump\n" + o.touch + settle + "dump\n",
      "--assets " + wide_card_pack());
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 2u);
  const nlohmann::json& box = simtest::node(run.dumps[0], "case_card_1").at("box");
  ASSERT_EQ(box[2].get<double>() - box[0].get<double>(), 1024) << "the fixture's cards are narrow";
  ASSERT_EQ(box[3].get<double>() - box[1].get<double>(), 768) << "the fixture's cards are low";
  const nlohmann::json& d = run.dumps[1];
  const std::vector<std::string> sounds = simtest::effects(d);
  ASSERT_GE(sounds.size(), o.sounds.size());
  // A case opened plays its own set-up sounds after the touch's.
  EXPECT_EQ(std::vector<std::string>(sounds.begin(), sounds.begin() + o.sounds.size()), o.sounds);
  EXPECT_EQ(d.at("scene"), o.scene);
  if (o.card_shown) {
    EXPECT_EQ(sounds.size(), o.sounds.size());
    expect_card_shown(d, o.card_shown);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Touches, StepOrder,
    ::testing::Values(
        // Next parks card 1 before case 1 is tested; locked card 2 then ignores the touch.
        Order{"next_onto_a_locked_card", {}, "", next_tap, {"touch.mp3"}, "level_screen", 2},
        // Next brings card 2 to the middle, where the case steps find the touch on it.
        Order{"next_onto_an_open_card",
              {1},
              "",
              next_tap,
              {"touch.mp3", "click 2.mp3"},
              "level_2",
              0},
        // Back brings card 1 to the middle before case 1 is tested.
        Order{
            "back_onto_card_1", {}, next_tap, back_tap, {"touch.mp3", "click 2.mp3"}, "level_1", 0},
        // Home does not end the touch: card 1 under it opens too, and the last scene wins.
        Order{"home_over_card_1", {}, "", home_tap, {"touch.mp3", "click 2.mp3"}, "level_1", 0}),
    row_name<Order>);

}  // namespace
}  // namespace select_test
