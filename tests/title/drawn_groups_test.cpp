// A play through every case with a renderer, as the page fetches the pack in bundles: each
// picture drawn belongs to a load group the game named before the input that led to it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/entry.h"
#include "app/load_groups.h"
#include "app/progress.h"
#include "assets/load_plan.h"
#include "cases/case_content.h"
#include "engine/application.h"
#include "engine/asset_root.h"
#include "engine/backends/null/recording_renderer.h"
#include "engine/director.h"
#include "menus/menu_content.h"

namespace {

std::string scene() {
  const engine::Layer* layer = engine::Director::get().running_layer();
  return layer ? layer->class_name() : "";
}

// A play through every case with a renderer, as the page fetches the pack: the title's group
// first, then before each input the groups the game names for it. Every picture the renderer
// draws must be in a group already named, so the page never draws a picture whose bundle it
// has not asked for.
class DrawnInNamedGroups : public testing::Test {
 protected:
  void SetUp() override {
    for (const auto& line : casebook::assets::load_plan(engine::asset_root()))
      group_of_[line.file] = line.group;
    // A new game, as a new process would start it.
    delete engine::Application::instance();
    engine::Director::reset();
    casebook::reset_progress();
    engine::Director::get().set_renderer(&renderer_);
    casebook::surface_created(1024, 768);
    frames(2, "the title");
  }
  void TearDown() override { engine::Director::get().set_renderer(nullptr); }

  void frames(int n, const std::string& moment) {
    for (int i = 0; i < n; ++i) {
      casebook::frame_with_delta(1.0 / 60);
      for (const std::string& name : renderer_.drawn_images()) {
        const auto it = group_of_.find(name);
        if (it == group_of_.end()) continue;  // a label's text
        drawn_.insert(name);
        EXPECT_TRUE(named_.contains(it->second))
            << moment << " draws " << name << " of " << it->second << " before it was named";
      }
    }
  }
  void name_groups() {
    for (const std::string& g : casebook::load_groups_for_input()) named_.insert(g);
  }
  void input_tap(engine::Point p, const std::string& moment, double seconds) {
    name_groups();
    const int id = 0;
    const float x = p.x, y = 768 - p.y;
    casebook::touches_began(1, &id, &x, &y);
    casebook::touches_ended(1, &id, &x, &y);
    frames(static_cast<int>(seconds * 60), moment);
  }
  void input_back(const std::string& moment) {
    name_groups();
    casebook::back_key();
    frames(60, moment);
  }

  engine::RecordingRenderer renderer_;
  std::map<std::string, std::string> group_of_;
  std::set<std::string> named_{casebook::load_groups::kTitle};
  std::set<std::string> drawn_;
};

TEST_F(DrawnInNamedGroups, EveryCaseFromCaseSelectToItsVerdictAndATimeOut) {
  namespace cp = casebook::case_points;
  namespace cs = casebook::case_select;
  input_tap({696, 323}, "case select", 1);  // Play
  ASSERT_EQ(scene(), "level_screen");
  for (int k = 1; k <= casebook::kCaseCount; ++k) casebook::progress_flag(k) = 2;
  for (int n = 1; n <= casebook::kCaseCount; ++n) {
    const std::string at = "case " + std::to_string(n);
    for (int page = 1; page < n; ++page) input_tap(cs::kNextButton.point, at + "'s card", 1);
    input_tap(cs::kMiddle, at, 1);  // its card
    ASSERT_EQ(scene(), "level_" + std::to_string(n));
    // As a player solves it: the five items a second apart, the evidence card, the culprit's
    // card, the arrest.
    const casebook::CaseContent& row = casebook::case_content(n);
    for (const engine::Point& p : row.clue_points) input_tap(p, at + "'s search", 1);
    input_tap(row.evidence_point, at + "'s evidence", 4);
    input_tap(cp::kCentre, at + "'s suspects", 0.5);
    input_tap(cp::kLeftCard, at + "'s scan", 10.3);
    input_tap(cp::kArrest, at + "'s arrest", 5);
    input_back(at + ", left");
    ASSERT_EQ(scene(), "level_screen");
  }
  // A case whose countdown runs out after one tap: the failed banner comes without an input.
  input_tap(cs::kMiddle, "case 1 again", 1);
  input_tap({5, 5}, "case 1's countdown", 125);
  // The play reached what each case draws after its search.
  for (const char* file : {"suspects-bg.png", "level-1-criminal-match-evidence-panel.png",
                           "male-officer.png", "jail.png", "congratulations-case-solved.png",
                           "case-failed.png", "evidence-part-1.png", "level-20.png"})
    EXPECT_TRUE(drawn_.contains(file)) << file;
}

}  // namespace
