/*
 * Steps timers by hand in frames of 1/60 s and counts their callbacks, so every delay becomes a
 * whole number of frames. All tests but the last step a Timers object of their own; the last runs
 * the Director's main loop to check the order of actions and timers within a frame.
 */
#include "engine/timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"

namespace {

// Not exact in binary, so 60 steps add up to 1.0 only nearly; the exact frame counts below need
// timers that tolerate this.
constexpr double kFrame = 1.0 / 60;

void run_frames(engine::Timers& t, int frames) {
  for (int i = 0; i < frames; ++i) t.step(kFrame);
}

TEST(RepeatingTimer, FirstCallComesOneIntervalAfterStart) {
  struct Case {
    double interval;
    int frames_to_first;
  } cases[] = {{1.0, 60}, {0.5, 30}, {0.1, 6}};
  for (const auto& c : cases) {
    engine::Timers t;
    int calls = 0;
    t.schedule("tick", c.interval, [&](float) { ++calls; });
    run_frames(t, c.frames_to_first - 1);
    EXPECT_EQ(calls, 0) << c.interval;
    run_frames(t, 1);
    EXPECT_EQ(calls, 1) << c.interval;
    // 120 further intervals, 720 frames at 0.1 s, where a rounding error repeated each time would
    // show as a missing or extra call.
    run_frames(t, c.frames_to_first * 120);
    EXPECT_EQ(calls, 121) << "no drift over many intervals: " << c.interval;
  }
}

TEST(RepeatingTimer, CanStopItselfFromItsCallback) {
  engine::Timers t;
  int calls = 0;
  // The callback removes its own entry while step() is running it. The 600 frames hold 20
  // intervals, of which only three may call.
  t.schedule("tick", 0.5, [&](float) {
    if (++calls == 3) t.unschedule("tick");
  });
  run_frames(t, 600);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(t.is_scheduled("tick"));
}

TEST(OneShot, FiresOnceAfterItsDelay) {
  engine::Timers t;
  int calls = 0;
  EXPECT_TRUE(t.schedule_once("opacity", 1.0, [&] { ++calls; }));
  run_frames(t, 59);
  EXPECT_EQ(calls, 0);
  run_frames(t, 1);
  EXPECT_EQ(calls, 1);
  run_frames(t, 300);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t.size(), 0u);
}

TEST(OneShot, AskingWhilePendingAddsNothingAndKeepsItsTime) {
  engine::Timers t;
  std::vector<std::string> calls;
  t.schedule_once("transparant", 4.0, [&] { calls.push_back("first"); });
  run_frames(t, 120);  // 2 s later the same callback is asked for again
  EXPECT_FALSE(t.schedule_once("transparant", 4.0, [&] { calls.push_back("second"); }));
  run_frames(t, 120);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "fires at the first request's time";
  // Runs on to frame 480, past frame 360, where the second request would have fired had it been
  // queued.
  run_frames(t, 240);
  EXPECT_EQ(calls.size(), 1u);
  // Once it has fired it can be asked for again.
  EXPECT_TRUE(t.schedule_once("transparant", 4.0, [&] { calls.push_back("third"); }));
  run_frames(t, 240);
  EXPECT_EQ(calls.back(), "third");
}

TEST(OneShot, AddedFromACallbackStartsCountingNextFrame) {
  engine::Timers t;
  int late = 0;
  // If the step that fires "a" also counted for "b", late would be 1 after the first frame.
  t.schedule_once("a", kFrame, [&] { t.schedule_once("b", kFrame, [&] { ++late; }); });
  run_frames(t, 1);
  EXPECT_EQ(late, 0);
  run_frames(t, 1);
  EXPECT_EQ(late, 1);
}

TEST(FrameOrder, ActionsStepBeforeTimers) {
  engine::Director::reset();
  auto& director = engine::Director::get();
  auto scene = std::make_unique<engine::Scene>();
  auto* layer = scene->add_child(std::make_unique<engine::Layer>("L"));
  auto* n = layer->add_child(std::make_unique<engine::Node>());
  n->set_position({0, 0});
  n->run_action(engine::move_to(1.0, {60, 0}));
  float seen = -1;
  layer->schedule_once("look", 1.0, [&] { seen = n->position().x; });
  // The scene owns layer and n, so the raw pointers stay good when its ownership moves to the
  // director.
  director.run_with_scene(std::move(scene));
  for (int i = 0; i < 60; ++i) director.main_loop(kFrame);
  EXPECT_FLOAT_EQ(seen, 60) << "the timer sees the move already finished in its frame";
  engine::Director::reset();
}

}  // namespace
