/*
 * Drives the director one main_loop call at a time with chosen deltas and checks in which frame an
 * effect lands: a scene change, a timer, an action step or the end of the loop. The director is
 * shared by the whole process, so the fixture resets it before and after a test and gives it a
 * view. Scenes go in through run_with_scene or replace_scene, input through touches_began and
 * back_key, and Recorder layers write what reaches them to a log owned by the test. The View tests
 * at the end use views of their own and need no director.
 */
#include "engine/director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A layer that replaces the scene on a touch and records what reaches it.
struct Recorder : engine::Layer {
  explicit Recorder(const char* name, std::vector<std::string>& log) : Layer(name), log_(log) {
    set_touch_enabled(true);
    set_keypad_enabled(true);
  }
  void touches_began(const engine::TouchSet& t) override {
    log_.push_back(std::string(class_name()) + " began " +
                   std::to_string(int(t[0].view_location.x)));
    // Scenes are moved out in order, so several replacements can be asked for within one touch.
    // The list must then be cleared, or a second touch would pass on the emptied pointers.
    for (auto& next : on_touch) engine::Director::get().replace_scene(std::move(next));
    on_touch.clear();
    // Reads the layer's own name after the replacement was requested, which works only while the
    // old scene is still alive: replace_scene must not destroy it inside its handler.
    log_.push_back(std::string(class_name()) + " still runs");
  }
  void back_key_pressed() override { log_.push_back(std::string(class_name()) + " back"); }
  std::vector<std::unique_ptr<engine::Scene>> on_touch;
  // Refers to a local of the test body, which is gone before TearDown runs, so a destructor of
  // this layer must not log.
  std::vector<std::string>& log_;
};

// The scene owns the layer; out receives a plain pointer that is good only as long as that scene
// lives.
std::unique_ptr<engine::Scene> scene_of(const char* name, std::vector<std::string>& log,
                                        Recorder** out = nullptr) {
  auto s = std::make_unique<engine::Scene>();
  auto* r = s->add_child(std::make_unique<Recorder>(name, log));
  if (out) *out = r;
  return s;
}

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::reset();
    // Frame and design sizes are equal, so touch coordinates pass through unscaled and a touch at
    // 5 is logged as 5.
    view().set_frame_size({1024, 768});
    view().set_design_resolution_exact_fit({1024, 768});
    director().set_view(&view());
  }
  void TearDown() override { engine::Director::reset(); }
  engine::Director& director() { return engine::Director::get(); }
  engine::View& view() { return engine::Director::shared_view(); }
  void touch(float x) {
    const int id = 0;
    const float y = 10;
    director().touches_began(1, &id, &x, &y);
  }
};

TEST_F(DirectorTest, ReplacementWaitsForTheNextFrameAndTheLastOneWins) {
  std::vector<std::string> log;
  Recorder* first = nullptr;
  director().run_with_scene(scene_of("A", log, &first));
  first->on_touch.push_back(scene_of("B", log));
  first->on_touch.push_back(scene_of("C", log));
  touch(5);
  EXPECT_EQ(director().running_layer()->class_name(), std::string("A"));
  touch(6);  // still the old layer until a frame runs
  // The frame performs the pending change. C was requested after B and takes its place, so B
  // leaves no trace in the log and the back key goes to C.
  director().main_loop(kFrame);
  EXPECT_EQ(director().running_layer()->class_name(), std::string("C"));
  director().back_key();
  EXPECT_EQ(log, (std::vector<std::string>{"A began 5", "A still runs", "A began 6", "A still runs",
                                           "C back"}));
}

TEST_F(DirectorTest, TheFirstFrameAfterARestartHasZeroDelta) {
  std::vector<std::string> log;
  director().run_with_scene(scene_of("A", log));
  director().main_loop(kFrame);
  // Starting a scene is not a restart in this sense: its first frame counts its full delta.
  EXPECT_NEAR(director().total_time(), kFrame, 1e-9);
  director().stop_animation();
  director().main_loop(5.0);  // no frame runs while stopped
  EXPECT_EQ(director().frames(), 1u);
  // Just the next delta is dropped. That frame still raises the count to 2 while the total stays
  // at 1/60 s, and the one after it adds its time as usual, giving 2/60 s.
  director().start_animation();
  director().main_loop(5.0);  // the time spent in the background is not counted
  EXPECT_EQ(director().frames(), 2u);
  EXPECT_NEAR(director().total_time(), kFrame, 1e-9);
  director().main_loop(kFrame);
  EXPECT_NEAR(director().total_time(), 2 * kFrame, 1e-9);
}

TEST_F(DirectorTest, CallbacksSeeTheTimeOfTheFrameTheyRunIn) {
  // A one-shot of 1 s fires in the 60th frame: game time then reads 1 s, not 59/60 s.
  std::vector<std::string> log;
  Recorder* layer = nullptr;
  director().run_with_scene(scene_of("A", log, &layer));
  std::uint64_t frame_seen = 0;
  double time_seen = -1;
  // The callback reads the director's counters from inside the frame, so both must have advanced
  // before timers run.
  layer->schedule_once("look", 1.0, [&] {
    frame_seen = director().frames();
    time_seen = director().total_time();
  });
  // Exactly 60 frames run: a timer that came one frame late would leave the initial 0 and -1 in
  // place.
  for (int i = 0; i < 60; ++i) director().main_loop(kFrame);
  EXPECT_EQ(frame_seen, 60u);
  EXPECT_NEAR(time_seen, 1.0, 1e-9);
  EXPECT_EQ(director().frames(), 60u);
}

TEST_F(DirectorTest, NodesAddedAnyTimeAreSteppedFromTheNextFrame) {
  // The director keeps its list of the tree's nodes between frames; whatever grows the tree,
  // between frames or inside a frame's timers, is stepped from the frame after.
  std::vector<std::string> log;
  Recorder* layer = nullptr;
  director().run_with_scene(scene_of("A", log, &layer));
  // Lets the director build its node list before the tree grows, so the additions below test that
  // the list is refreshed.
  director().main_loop(kFrame);
  auto* between = layer->add_child(std::make_unique<engine::Node>());
  between->run_action(engine::move_to(2 * kFrame, {10, 0}));
  engine::Node* inside = nullptr;
  layer->schedule_once("grow", kFrame, [&] {
    auto child = std::make_unique<engine::Node>();
    child->run_action(engine::move_to(2 * kFrame, {0, 10}));
    inside = between->add_child(std::move(child));  // a grandchild: deeper in the tree
  });
  // One frame does both: it steps the first node halfway through its two-frame move, to 5, and
  // fires the timer that adds the grandchild, which stays at 0 until the next frame.
  director().main_loop(kFrame);
  EXPECT_FLOAT_EQ(between->position().x, 5);
  ASSERT_NE(inside, nullptr);
  EXPECT_FLOAT_EQ(inside->position().y, 0) << "added during this frame's timers";
  director().main_loop(kFrame);
  EXPECT_FLOAT_EQ(between->position().x, 10);
  EXPECT_FLOAT_EQ(inside->position().y, 5);
  // A new scene brings a new list, even if it reuses the old one's memory.
  director().replace_scene(scene_of("B", log, &layer));
  // Swaps in scene B and lists its nodes before another is added. The move below lasts a single
  // frame, so a stale list would show as x not reaching 3.
  director().main_loop(kFrame);
  auto* fresh = layer->add_child(std::make_unique<engine::Node>());
  fresh->run_action(engine::move_to(kFrame, {3, 3}));
  director().main_loop(kFrame);
  EXPECT_FLOAT_EQ(fresh->position().x, 3);
}

TEST_F(DirectorTest, EndStopsTheFrameLoop) {
  std::vector<std::string> log;
  director().run_with_scene(scene_of("A", log));
  director().end();
  // The end came before any frame, so this call must leave the count at 0.
  director().main_loop(kFrame);
  EXPECT_TRUE(director().ended());
  EXPECT_EQ(director().frames(), 0u);
}

TEST_F(DirectorTest, ConvertsViewPointsToGlWithYFlipped) {
  struct Case {
    engine::Point view, gl;
  } cases[] = {{{0, 0}, {0, 768}},
               {{512, 384}, {512, 384}},
               {{1024, 768}, {1024, 0}},
               {{100, 700}, {100, 68}}};
  // Only y changes, to the height less y: 768 - 700 = 68.
  for (const auto& c : cases) EXPECT_EQ(director().convert_to_gl(c.view), c.gl);
  EXPECT_EQ(director().win_size(), (engine::Size{1024, 768}));
}

TEST(View, ExactFitStretchesEachAxisAndMapsTouches) {
  // A pixel is scaled by design size over frame size on each axis separately. For the 800 x 1200
  // frame, 400 * 1024 / 800 = 512 and 300 * 768 / 1200 = 192. The y axis is not flipped here.
  struct Case {
    engine::Size frame;
    engine::Point pixel, design;
  } cases[] = {
      {{1024, 768}, {512, 384}, {512, 384}},
      {{640, 480}, {320, 240}, {512, 384}},
      {{1280, 720}, {1280, 720}, {1024, 768}},  // the far corner maps to the far corner
      {{1280, 720}, {0, 0}, {0, 0}},
      {{800, 1200}, {400, 300}, {512, 192}},  // portrait: stretched unevenly
  };
  for (const auto& c : cases) {
    engine::View v;
    v.set_frame_size(c.frame);
    v.set_design_resolution_exact_fit({1024, 768});
    EXPECT_EQ(v.design_size(), (engine::Size{1024, 768}));
    const int id = 3;
    const auto touches = v.touches_from_frame(1, &id, &c.pixel.x, &c.pixel.y);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].id, 3);
    EXPECT_NEAR(touches[0].location_in_view().x, c.design.x, 1e-3);
    EXPECT_NEAR(touches[0].location_in_view().y, c.design.y, 1e-3);
  }
}

TEST(View, WithoutADesignResolutionTheFrameIsTheWindow) {
  engine::View v;
  v.set_frame_size({800, 600});
  EXPECT_EQ(v.design_size(), (engine::Size{800, 600}));
  EXPECT_FLOAT_EQ(v.scale_x(), 1);
}

}  // namespace
