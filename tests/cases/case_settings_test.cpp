// The per-case behaviour settings, each run on case 1's row with that one setting changed,
// in process, so that rows still to come are covered by the shape they will use; and what
// the sim's dumps do not show of set-up (label fonts and colours).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/progress.h"
#include "cases/case_scene.h"
#include "engine/asset_root.h"
#include "engine/backends/null/recording_audio.h"
#include "engine/director.h"
#include "engine/log.h"

namespace {

using casebook::CaseContent;
using casebook::CaseScene;

// Case 1's row with other settings.
template <class Change>
CaseContent row_with(Change change) {
  CaseContent row = casebook::case_content(1);
  change(row.settings);
  return row;
}

// A case scene on a row made up for the test.
class RowCase final : public CaseScene {
 public:
  explicit RowCase(const CaseContent& row) : CaseScene("level_row", row) {}
};

// A case scene run by the director frame by frame, with its sounds and log lines caught.
class CaseRig {
 public:
  explicit CaseRig(const CaseContent& row) : row_(row) {
    engine::Director::reset();
    engine::View& view = engine::Director::shared_view();
    view.set_frame_size({1024, 768});
    view.set_design_resolution_exact_fit({1024, 768});
    engine::Director::get().set_view(&view);
    engine::set_asset_root(CASEBOOK_ASSET_PACK);
    engine::set_audio_engine(
        std::make_unique<engine::RecordingAudio>([this](const engine::AudioCall& c) {
          if (c.kind == engine::AudioCall::Kind::effect) sounds.push_back(c.file);
        }));
    engine::set_log_sink([this](std::string_view line) { logs.emplace_back(line); });
    casebook::progress_flag(1) = 1;

    auto layer = std::make_unique<RowCase>(row_);
    EXPECT_TRUE(layer->init());
    scene_ = layer.get();
    auto root = std::make_unique<engine::Scene>();
    root->add_child(std::move(layer));
    engine::Director::get().run_with_scene(std::move(root));
  }
  ~CaseRig() {
    engine::Director::reset();
    engine::set_audio_engine(nullptr);
    engine::set_log_sink({});
  }

  CaseScene& scene() { return *scene_; }
  double now() const { return frames_ / 60.0; }

  // Runs frames until that many seconds have passed since the case began.
  void until(double seconds) {
    for (long target = std::lround(seconds * 60); frames_ < target; ++frames_)
      engine::Director::get().main_loop(1.0 / 60);
  }
  // A touch that begins and ends at a design point.
  void tap(double x, double y) {
    const int id = 0;
    const float px = static_cast<float>(x), py = static_cast<float>(768 - y);
    engine::Director::get().touches_began(1, &id, &px, &py);
    engine::Director::get().touches_ended(1, &id, &px, &py);
  }
  void tap(const engine::Node* node) { tap(node->position().x, node->position().y); }

  // Finds the five items one second apart from `start`, the switch comes 4 s after the last.
  void find_all(double start) {
    CaseScene& s = scene();
    int k = 0;
    for (engine::Node* item :
         {s.clue_sprite_1, s.clue_sprite_2, s.clue_sprite_3, s.clue_sprite_4, s.evidence_sprite}) {
      until(start + k++);
      tap(item);
    }
  }
  // Plays to the two cards standing in place and returns the time.
  double reach_choice() {
    find_all(1.0);
    until(9.0);
    tap(512, 384);
    until(9.5);
    return now();
  }

  std::vector<std::string> sounds;
  std::vector<std::string> logs;

 private:
  CaseContent row_;
  CaseScene* scene_ = nullptr;
  long frames_ = 0;
};

// Checks that a node stands at a design point.
::testing::AssertionResult at(const engine::Node* node, float x, float y) {
  const engine::Point p = node->position();
  if (std::abs(p.x - x) < 0.01f && std::abs(p.y - y) < 0.01f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << node->name() << " at (" << p.x << ", " << p.y << "), not (" << x << ", " << y << ")";
}

// The text a label shows.
std::string label_text(const engine::Label* label) {
  return label->text();
}

// Both labels use the game's font, white, at their own sizes.
TEST(CaseSetUp, LabelsTakeTheFontInWhiteAtTheirSizes) {
  CaseRig rig(casebook::case_content(1));
  struct Expected {
    const engine::Label* label;
    int size;
  };
  for (const Expected& e :
       {Expected{rig.scene().hint_label, 30}, Expected{rig.scene().timer_label, 20}}) {
    SCOPED_TRACE(e.label->name());
    EXPECT_EQ(e.label->font_file(), "collegeb.ttf");
    EXPECT_EQ(e.label->font_size(), e.size);
    EXPECT_EQ(e.label->color(), (engine::Color3{255, 255, 255}));
  }
}

// The countdown runs at the row's pace: one call takes one second off, however often it comes.
struct Pace {
  double interval;
  double one_minute_left;  // seconds until the label reads 01:00
  double time_out;
};

void PrintTo(const Pace& p, std::ostream* os) {
  *os << "tick every " << p.interval << " s";
}

class TickInterval : public ::testing::TestWithParam<Pace> {};

TEST_P(TickInterval, LabelAndTimeOutFollowThePace) {
  const Pace pace = GetParam();
  CaseRig rig(row_with([&](casebook::CaseSettings& s) { s.tick_pace = pace.interval; }));
  rig.until(pace.one_minute_left);
  EXPECT_EQ(label_text(rig.scene().timer_label), "01:00");
  rig.until(pace.time_out - 1.0 / 60);
  EXPECT_TRUE(rig.logs.empty());
  rig.until(pace.time_out);
  EXPECT_EQ(rig.logs, std::vector<std::string>{"game over"});
  EXPECT_EQ(casebook::progress_flag(1), 1);
  EXPECT_TRUE(at(rig.scene().failed_banner, 512, 384));
}

INSTANTIATE_TEST_SUITE_P(Paces, TickInterval,
                         ::testing::Values(Pace{1.0, 60, 121}, Pace{0.5, 30, 60.5}));

// The countdown's length is the row's: the label starts from it and time runs out one tick
// after it reads 00:00.
TEST(Countdown, LabelStartsAtTheRowsLengthAndTimeRunsOutAfterIt) {
  CaseRig rig(row_with([](casebook::CaseSettings& s) { s.countdown = 75; }));
  EXPECT_EQ(label_text(rig.scene().timer_label), "01:15");
  rig.until(15);
  EXPECT_EQ(label_text(rig.scene().timer_label), "01:00");
  rig.until(76 - 1.0 / 60);
  EXPECT_EQ(label_text(rig.scene().timer_label), "00:00");
  EXPECT_TRUE(rig.logs.empty());
  rig.until(76);
  EXPECT_EQ(rig.logs, std::vector<std::string>{"game over"});
  EXPECT_TRUE(at(rig.scene().failed_banner, 512, 384));
}

// A larger hint button takes touches just outside the plain one's box.
TEST(HintButtonFactor, EnlargedAreaTakesATouchThePlainOneMisses) {
  for (double factor : {1.0, 1.2}) {
    CaseRig rig(row_with([&](casebook::CaseSettings& s) { s.hint_button_factor = factor; }));
    const engine::Sprite* button = rig.scene().hint_button;
    EXPECT_FALSE(button->visible());
    EXPECT_EQ(button->scale_x(), static_cast<float>(factor));
    EXPECT_EQ(button->scale_y(), static_cast<float>(factor));
    const float half = button->content_size().width / 2;
    rig.until(1.0);
    rig.tap(980 - half * 1.1, 37);  // inside the box enlarged 1.2 times about its centre
    EXPECT_EQ(rig.scene().hints_left, factor > 1 ? 1 : 2) << "factor " << factor;
    EXPECT_EQ(label_text(rig.scene().hint_label), factor > 1 ? "1" : "2");
    EXPECT_TRUE(at(rig.scene().hint_label, 980, 40));
  }
}

// The arrest steps that differ per row: the portrait in the jail, the jail's slide and the
// arrest sounds.
TEST(ArrestSettings, PortraitJailSlideAndSounds) {
  CaseRig rig(row_with([](casebook::CaseSettings& s) {
    s.portrait_at_arrest = true;
    s.jail_slide = 0.2f;
    s.arrest_sounds = false;
  }));
  const double c = rig.reach_choice();
  rig.tap(250, 384);
  rig.until(c + 10.3);
  rig.sounds.clear();
  rig.tap(240, 120);
  const CaseScene& s = rig.scene();
  EXPECT_EQ(rig.sounds, std::vector<std::string>{"touch.mp3"});
  EXPECT_EQ(s.criminal_match_panel->image_file(), "level-1-criminal.png");
  EXPECT_TRUE(at(s.criminal_match_panel, 250, 384));
  EXPECT_EQ(s.criminal_match_panel->z_order(), 0);
  rig.until(rig.now() + 0.2);
  EXPECT_TRUE(at(s.jail_sprite, 250, 384));
  EXPECT_FALSE(at(s.officer_sprite, 772, 384)) << "the officer still takes 0.3 s";
  rig.until(rig.now() + 2.8);
  EXPECT_TRUE(at(s.solved_banner, 512, 384));
  EXPECT_EQ(casebook::progress_flag(1), 2);
}

}  // namespace
