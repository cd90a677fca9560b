// The title screen as a player meets it, driven through the sim.
#include <gtest/gtest.h>

#include "tests/support/sim_runner.h"

namespace {

using simtest::node;
using simtest::run_sim;

// One dump taken before any time passes must hold exactly these three nodes. Names, images,
// positions and scales are compared exactly, with no tolerance.
TEST(TitleScreen, ShowsBackgroundFigureAndPlayButton) {
  auto run = run_sim("dump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  const auto& d = run.dumps.at(0);
  EXPECT_EQ(d["scene"], "HelloWorld");
  struct Expect {
    const char* name;
    const char* image;
    double x, y;
  } expected[] = {{"title_bg", "main-screen-bg-1.png", 512, 384},
                  {"title_figure", "criminal-1.png", 615, 540},
                  {"play_button", "Play.png", 696, 323}};
  // Fatal, because the loop below indexes three nodes; the size also rules out any extra node.
  ASSERT_EQ(d["nodes"].size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& n = d["nodes"][i];  // drawn in this order: background, figure, button
    EXPECT_EQ(n["name"], expected[i].name);
    EXPECT_EQ(n["image"], expected[i].image);
    EXPECT_EQ(n["x"], expected[i].x);
    EXPECT_EQ(n["y"], expected[i].y);
    EXPECT_EQ(n["z"], 0);
    EXPECT_EQ(n["scale"], (nlohmann::json{1.0, 1.0}));
  }
}

// The five dumps fall at 0, 1.5, 3, 4.5 and 6 s. Opacity climbs from 0 to 255 in 3 s and is back
// at 0 by 6 s, while the rotation adds 323 degrees per 1.5 s and is never wrapped at 360, so 6 s
// gives 4 * 323 = 1292.
TEST(TitleScreen, FigureFadesInAndOutAndTheButtonTurnsBy323DegreeSteps) {
  auto run = run_sim("dump\nwait 1.5\ndump\nwait 1.5\ndump\nwait 1.5\ndump\nwait 1.5\ndump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  struct Expect {
    int opacity;
    double rotation;
  } expected[] = {{0, 0}, {128, 323}, {255, 646}, {128, 969}, {0, 1292}};
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& d = run.dumps.at(i);
    // The tolerance of 1 covers the midpoints, where half of 255 is 127.5.
    EXPECT_NEAR(node(d, "title_figure")["opacity"].get<int>(), expected[i].opacity, 1) << i;
    EXPECT_NEAR(node(d, "play_button")["rotation"].get<double>(), expected[i].rotation, 0.01) << i;
    // The turn stays a single running action however many steps have passed; a count that grew
    // would mean actions piling up on the button.
    EXPECT_EQ(node(d, "play_button")["actions"], 1);
  }
}

TEST(TitleScreen, PlayButtonSoundsAndOpensTheCaseSelectScreen) {
  auto run = run_sim("wait 3\ndump\ntap 696 323\ndump\nwait 0.1\ndump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  // Dump 0 precedes the tap, so index 1 is the state right after it and index 2 the state 0.1 s
  // later.
  const auto& touched = run.dumps.at(1);
  EXPECT_EQ(simtest::effects(touched), (std::vector<std::string>{"success.mp3"}));
  EXPECT_EQ(simtest::logs(touched), (std::vector<std::string>{"x=696.000000,y=323.000000"}));
  EXPECT_EQ(touched["scene"], "HelloWorld") << "the replacement waits for the next frame";
  const auto& after = run.dumps.at(2);
  EXPECT_EQ(after["scene"], "level_screen");
  ASSERT_EQ(simtest::events_of(after, "scene").size(), 1u);
  EXPECT_EQ(simtest::events_of(after, "scene")[0]["name"], "level_screen");
}

TEST(TitleScreen, EachEntryStartsTheAnimationsAfresh) {
  // Left at 2 s with the button turned 430 degrees, entered again from the case select
  // screen: after one frame of the new title the cycle and the turn start from the beginning.
  auto run = run_sim("wait 2\ndump\ntap 696 323\nwait 0.5\nback\nwait 0.0167\ndump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  // 2 s at 323 degrees per 1.5 s is about 430.67.
  EXPECT_NEAR(node(run.dumps.at(0), "play_button")["rotation"].get<double>(), 323 * 2 / 1.5, 0.01);
  const auto& again = run.dumps.at(1);
  ASSERT_EQ(again["scene"], "HelloWorld");
  // One frame is 1/60 s, so 1.5 s is 90 frames and the first turns the button by 323 / 90, about
  // 3.59 degrees. The fade gains 255 / 180, about 1.4, which reads as 1.
  EXPECT_NEAR(node(again, "play_button")["rotation"].get<double>(), 323 / 90.0, 0.01);
  EXPECT_EQ(node(again, "title_figure")["opacity"], 1);
}

TEST(TitleScreen, AMissChangesNothingButTheLogLine) {
  auto run = run_sim("tap 100 700\ndown 20 30\nmove 25 35\nup 30 40\nwait 0.5\ndump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  const auto& d = run.dumps.at(0);
  EXPECT_EQ(d["scene"], "HelloWorld");
  EXPECT_TRUE(simtest::effects(d).empty());
  // The down, move and up sequence logs one line, with the release point 30,40 and not the press
  // point 20,30.
  EXPECT_EQ(simtest::logs(d),
            (std::vector<std::string>{"x=100.000000,y=700.000000", "x=30.000000,y=40.000000"}));
}

TEST(TitleScreen, TheTurnedButtonIsHitAnywhereInItsAxisAlignedBox) {
  // After 0.2 s the button has turned about 43 degrees: its box is wider than the image.
  auto probe = run_sim("wait 0.2\ndump\n");
  ASSERT_EQ(probe.status, 0);
  const auto& button = node(probe.dumps.at(0), "play_button");
  const double left = button["box"][0], bottom = button["box"][1];
  // An image without size would put the left edge at 696 itself, and the corner taps below would
  // prove nothing.
  ASSERT_LT(left, 696 - 1) << "the pack's Play.png must have a size";
  struct Case {
    double inset;
    bool hit;
  } cases[] = {{0.5, true}, {-0.5, false}};  // just inside, just outside
  for (const auto& c : cases) {
    const std::string corner =
        "tap " + std::to_string(left + c.inset) + " " + std::to_string(bottom + c.inset) + "\n";
    // Each case replays the same 0.2 s in a new run, so the button stands at the angle the probe
    // measured.
    auto run = run_sim("wait 0.2\n" + corner + "dump\n");
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    EXPECT_EQ(simtest::effects(run.dumps.at(0)).size(), c.hit ? 1u : 0u) << corner;
  }
}

TEST(TitleScreen, BackKeyEndsTheGameAndLaterLinesAreStillJudged) {
  // A recording that ends with the back key replays to the state at the end.
  auto run = run_sim("wait 0.5\nback\ntap 696 323\nwait 1\ndump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 1u);
  const auto& d = run.dumps[0];
  EXPECT_EQ(d["ended"], true);
  EXPECT_EQ(d["running"], false);
  EXPECT_EQ(d["scene"], "HelloWorld");  // the tap and wait after the end reach no game
  EXPECT_EQ(d["frame"], 30);
  // A line after the end that is not a command is refused at its line, as before the end.
  auto junk = run_sim("back\ndump\nnot a command\n");
  EXPECT_EQ(junk.status, 2);
  EXPECT_EQ(junk.dumps.size(), 1u);
  EXPECT_NE(junk.stderr_text.find("line 3"), std::string::npos) << junk.stderr_text;
}

}  // namespace
