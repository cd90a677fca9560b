// What the game says an input can need: the load groups of the screens the running one leads
// to, by the unlock rule of case select.
#include "app/load_groups.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/progress.h"
#include "assets/load_plan.h"
#include "cases/case_content.h"
#include "engine/application.h"
#include "engine/asset_root.h"
#include "engine/backends/null/recording_renderer.h"
#include "engine/director.h"
#include "menus/level_screen.h"
#include "menus/menu_content.h"

namespace {

using Groups = std::vector<std::string>;

// A one-finger tap at a design point on the 1024 x 768 frame.
void tap(float x, float y) {
  const int id = 0;
  const float fx = x, fy = 768 - y;
  casebook::touches_began(1, &id, &fx, &fy);
  casebook::touches_ended(1, &id, &fx, &fy);
  for (int i = 0; i < 6; ++i) casebook::frame_with_delta(1.0 / 60);
}

std::string scene() {
  const engine::Layer* layer = engine::Director::get().running_layer();
  return layer ? layer->class_name() : "";
}

TEST(LoadGroups, EachScreenNamesTheGroupsItsInputsCanLeadTo) {
  casebook::surface_created(1024, 768);
  casebook::frame_with_delta(1.0 / 60);
  ASSERT_EQ(scene(), "HelloWorld");
  EXPECT_EQ(casebook::load_groups_for_input(), (Groups{"select"}));

  tap(696, 323);  // Play
  ASSERT_EQ(scene(), "level_screen");
  EXPECT_EQ(casebook::load_groups_for_input(), (Groups{"cases", "case-1", "card-2"}));
  // Solving a case opens the next one at once, as its card's touch test reads the flags.
  casebook::progress_flag(1) = 2;
  casebook::progress_flag(2) = 2;
  casebook::progress_flag(7) = 2;
  casebook::progress_flag(20) = 2;
  EXPECT_EQ(casebook::load_groups_for_input(),
            (Groups{"cases", "case-1", "case-2", "case-3", "case-8", "card-2"}));
  // Next and back bring in the cards beside the one shown.
  tap(950, 384);
  EXPECT_EQ(casebook::load_groups_for_input(),
            (Groups{"cases", "case-1", "case-2", "case-3", "case-8", "card-3"}));
  tap(950, 384);
  EXPECT_EQ(casebook::load_groups_for_input(),
            (Groups{"cases", "case-1", "case-2", "case-3", "case-8", "card-2", "card-4"}));
  tap(83, 384);
  tap(83, 384);

  tap(512, 384);  // case 1's card
  ASSERT_EQ(scene(), "level_1");
  EXPECT_EQ(casebook::load_groups_for_input(), (Groups{"cases-later", "case-1-later"}))
      << "any input may end the search";
}

TEST(UnlockRule, CaseOneAlwaysOpensAndCaseKWhileCaseKMinusOneIsSolved) {
  struct Row {
    std::vector<int> solved;
    std::vector<int> open;
  };
  const Row rows[] = {
      {{}, {1}},
      {{1}, {1, 2}},
      {{2}, {1, 3}},  // a solved case opens only the next
      {{1, 2, 3}, {1, 2, 3, 4}},
      {{19, 20}, {1, 20}},  // nothing past the last case
  };
  for (const Row& row : rows) {
    for (int k = 1; k <= casebook::kCaseCount; ++k) casebook::progress_flag(k) = 1;
    for (int k : row.solved) casebook::progress_flag(k) = 2;
    std::vector<int> open;
    for (int k = 1; k <= casebook::kCaseCount; ++k)
      if (casebook::case_is_open(k)) open.push_back(k);
    EXPECT_EQ(open, row.open) << ::testing::PrintToString(row.solved);
  }
}

}  // namespace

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
