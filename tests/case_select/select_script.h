// Helpers of the case select scenarios: scripts that reach the screen and page through it,
// and readings of a dump as the player sees it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cases/case_content.h"
#include "tests/support/sim_runner.h"

namespace select_test {

// Touches on the screen's controls, in design points.
inline constexpr const char* next_tap = "tap 950 384\n";
inline constexpr const char* back_tap = "tap 83 384\n";
inline constexpr const char* home_tap = "tap 50 620\n";
inline constexpr const char* card_tap = "tap 512 384\n";
// Lets a scene replacement asked for by a touch take place.
inline constexpr const char* settle = "wait 0.1\n";

// Sets the progress flags of the listed cases to 2 (solved), then opens the case select
// screen from the title.
inline std::string open_select(const std::vector<int>& solved = {}) {
  std::string s;
  for (int c : solved) s += "flag " + std::to_string(c) + " 2\n";
  return s + "tap 696 323\n" + settle;
}

// The script text repeated n times.
inline std::string times(int n, const std::string& text) {
  std::string s;
  for (int i = 0; i < n; ++i) s += text;
  return s;
}

// Runs the script, expecting the sim to finish cleanly.
inline simtest::SimRun run_ok(const std::string& script) {
  simtest::SimRun run = simtest::run_sim(script);
  EXPECT_EQ(run.status, 0) << run.stderr_text;
  return run;
}

// The name of case K's card or lock icon.
inline std::string card_name(int k) {
  return "case_card_" + std::to_string(k);
}
inline std::string lock_name(int k) {
  return "lock_icon_" + std::to_string(k);
}

// Whether a node sits exactly at a design point.
inline bool at(const nlohmann::json& n, double x, double y) {
  return n.at("x").get<double>() == x && n.at("y").get<double>() == y;
}

// The case numbers whose sprite of that kind is inside the window.
inline std::vector<int> cases_on_screen(const nlohmann::json& dump, bool locks) {
  std::vector<int> out;
  for (int k = locks ? 2 : 1; k <= casebook::kCaseCount; ++k)
    if (simtest::on_screen(simtest::node(dump, locks ? lock_name(k) : card_name(k))))
      out.push_back(k);
  return out;
}

// Whether case K's card opens, read from the dump's progress flags.
inline bool is_open(const nlohmann::json& dump, int k) {
  return k == 1 || dump.at("flags").at(k - 2).get<int>() == 2;
}

// The screen shows case K's card alone in the middle, and a lock icon exactly when that
// card is locked, over it and nowhere else.
inline void expect_card_shown(const nlohmann::json& dump, int k) {
  EXPECT_EQ(cases_on_screen(dump, false), std::vector<int>{k});
  EXPECT_TRUE(at(simtest::node(dump, card_name(k)), 512, 384));
  const std::vector<int> locks = cases_on_screen(dump, true);
  if (is_open(dump, k)) {
    EXPECT_TRUE(locks.empty()) << "card " << k << " is open but shows a lock";
  } else {
    EXPECT_EQ(locks, std::vector<int>{k}) << "card " << k << " is locked";
    if (!locks.empty()) {
      EXPECT_TRUE(at(simtest::node(dump, lock_name(k)), 512, 384));
    }
  }
}

// The texts of the dump's touch log lines ("x=..,y=..").
inline std::vector<std::string> touch_logs(const nlohmann::json& dump) {
  std::vector<std::string> out;
  for (const std::string& line : simtest::logs(dump))
    if (line.rfind("x=", 0) == 0) out.push_back(line);
  return out;
}

// The names of the scenes the dump's events report entering.
inline std::vector<std::string> scenes_entered(const nlohmann::json& dump) {
  std::vector<std::string> out;
  for (const auto& e : simtest::events_of(dump, "scene")) out.push_back(e.at("name"));
  return out;
}

// The touch opened that case: its click came first and once (the new case's own set-up
// sounds may follow), and its scene is running.
inline void expect_case_opened(const nlohmann::json& dump, int k) {
  const std::string scene = "level_" + std::to_string(k);
  const std::vector<std::string> sounds = simtest::effects(dump);
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front(), "click 2.mp3");
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "click 2.mp3"), 1);
  EXPECT_EQ(scenes_entered(dump), std::vector<std::string>{scene});
  EXPECT_EQ(dump.at("scene"), scene);
}

// How many interstitial requests the dump's events hold.
inline int interstitials(const nlohmann::json& dump) {
  int n = 0;
  for (const auto& e : simtest::events_of(dump, "host"))
    if (e.at("method") == "displayInterstitial") ++n;
  return n;
}

// Test names and printouts of table rows: the row's name.
template <class Row>
std::string row_name(const ::testing::TestParamInfo<Row>& row) {
  return row.param.name;
}

}  // namespace select_test
