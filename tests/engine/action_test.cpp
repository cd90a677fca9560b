/*
 * Steps actions on a bare engine::Node by hand, with no director or window, and reads the node's
 * state between steps. A test hands an action to run_action, then advances it through
 * step_actions, directly or by run_frames, so elapsed time is the frame count times the delta.
 * Durations are picked to put the checks on halves and ends: 15 frames of 1/60 s are half of a 0.5
 * s move.
 */
#include "engine/action.h"

#include <gtest/gtest.h>

#include "engine/node.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void run_frames(engine::Node& n, int frames) {
  for (int i = 0; i < frames; ++i) n.step_actions(kFrame);
}

TEST(MoveTo, InterpolatesAndEndsOnTarget) {
  engine::Node n;
  n.set_position({0, 0});
  n.run_action(engine::move_to(0.5, {300, -60}));
  run_frames(n, 15);
  EXPECT_NEAR(n.position().x, 150, 1e-3);
  EXPECT_NEAR(n.position().y, -30, 1e-3);
  run_frames(n, 15);
  EXPECT_EQ(n.position(), (engine::Point{300, -60}));
  EXPECT_EQ(n.running_action_count(), 0u);
}

TEST(MoveTo, APositionSetMeanwhileIsOverwritten) {
  engine::Node n;
  n.run_action(engine::move_to(1, {100, 0}));
  run_frames(n, 30);
  n.set_position({2000, 2000});  // parked while the move runs
  // The move writes its own interpolated position instead of adding to the current one, so the
  // parked position has no lasting effect: from the origin, 31 of 60 frames give x near 51.7.
  run_frames(n, 1);
  EXPECT_LT(n.position().x, 100);
  EXPECT_NEAR(n.position().y, 0, 1e-3);
  run_frames(n, 29);
  EXPECT_EQ(n.position(), (engine::Point{100, 0}));
}

TEST(MoveTo, CapturesItsStartWhenItStarts) {
  engine::Node n;
  n.set_position({0, 0});
  n.run_action(engine::sequence_of(engine::delay(0.5), engine::move_to(0.5, {100, 0})));
  run_frames(n, 15);
  n.set_position({50, 0});  // before the move starts: the move starts from here
  // The first 15 frames use up the delay and the other 15 are half the move, from 50 to 100, so x
  // is 75. A start captured with the sequence would give 50.
  run_frames(n, 15 + 15);
  EXPECT_NEAR(n.position().x, 75, 1e-3);
}

TEST(Sequence, LeftoverTimeFlowsIntoTheNextStep) {
  // Steps of 0.3 s with frames of 0.25 s: without carry-over the end would drift late.
  engine::Node n;
  n.set_position({0, 0});
  n.run_action(engine::sequence_of(engine::move_to(0.3, {30, 0}), engine::move_to(0.3, {60, 0}),
                                   engine::move_to(0.3, {90, 0})));
  // The second frame spends 0.05 s ending step one and 0.2 s in step two; the third spends 0.1 s
  // ending that. Dropping the leftovers would leave x at 55.
  for (int i = 0; i < 3; ++i) n.step_actions(0.25);  // 0.75 s: 0.15 s into the third step
  EXPECT_NEAR(n.position().x, 75, 1e-3);
  n.step_actions(0.15);
  EXPECT_NEAR(n.position().x, 90, 1e-3);
  EXPECT_EQ(n.running_action_count(), 0u);
}

TEST(Sequence, HideTakesEffectBetweenMoves) {
  engine::Node n;
  n.run_action(engine::sequence_of(engine::move_to(0.5, {10, 0}), engine::hide(),
                                   engine::move_to(0.5, {2000, 2000})));
  run_frames(n, 29);
  EXPECT_TRUE(n.visible());
  // The 30th frame ends the move and runs hide at once, as it takes no time; no time is left for
  // the second move.
  run_frames(n, 1);
  EXPECT_FALSE(n.visible());
  EXPECT_EQ(n.position(), (engine::Point{10, 0}));
  run_frames(n, 30);
  EXPECT_EQ(n.position(), (engine::Point{2000, 2000}));
}

TEST(ScaleTo, SetsAbsoluteScalesPerAxis) {
  engine::Node n;
  n.set_scale(2, 3);
  n.run_action(engine::sequence_of(engine::scale_to(0.2, 0.7f), engine::scale_to(0.2, 1.0f)));
  run_frames(n, 12);
  EXPECT_NEAR(n.scale_x(), 0.7, 1e-4);
  EXPECT_NEAR(n.scale_y(), 0.7, 1e-4);
  run_frames(n, 12);
  EXPECT_FLOAT_EQ(n.scale_x(), 1.0f);
  EXPECT_FLOAT_EQ(n.scale_y(), 1.0f);
}

TEST(Fades, GoFromTransparentToOpaqueAndBackForEver) {
  engine::Node n;
  n.run_action(
      engine::repeat_forever(engine::sequence_of(engine::fade_in(3), engine::fade_out(3))));
  EXPECT_EQ(n.opacity(), 0) << "transparent as the cycle starts";
  struct Check {
    int frames;
    int opacity;
  } checks[] = {{90, 128}, {90, 255}, {90, 128}, {90, 0}, {90, 128}};
  // The rows add up, 90 frames being half a fade; the last two show the cycle ending at 360 frames
  // and starting again.
  for (const auto& c : checks) {
    run_frames(n, c.frames);
    EXPECT_NEAR(n.opacity(), c.opacity, 1);
  }
}

TEST(RotateBy, AddsToTheAngleItStartsFrom) {
  engine::Node n;
  n.set_rotation(10);
  n.run_action(engine::repeat_forever(engine::rotate_by(1.5, 323)));
  run_frames(n, 90);
  EXPECT_NEAR(n.rotation(), 333, 1e-2);
  run_frames(n, 45);
  EXPECT_NEAR(n.rotation(), 333 + 161.5, 1e-2);
  // This brings the total to 900 frames, ten turns of 323 degrees on top of the initial 10.
  run_frames(n, 45 + 90 * 8);
  EXPECT_NEAR(n.rotation(), 10 + 323 * 10, 1e-1) << "never wraps to a fixed angle";
  EXPECT_EQ(n.running_action_count(), 1u);
}

TEST(Actions, StartedDuringAStepWaitForTheNextFrame) {
  engine::Node n;
  n.set_position({0, 0});
  // The first action's step starts a second one, as a callback inside a frame would.
  struct Starter : engine::Action {
    engine::Node* n;
    bool fired = false;
    explicit Starter(engine::Node* node) : n(node) {}
    double advance(double) override {
      // Runs while the node is stepping its actions, so run_action must cope with a call from
      // inside that walk. The move lasts two frames: x is 5 after one, and would be 10 at the last
      // check had it been stepped early.
      if (!fired) n->run_action(engine::move_to(kFrame * 2, {10, 0}));
      fired = true;
      return 0;
    }
    bool done() const override { return fired; }
    double duration() const override { return 0; }
  };
  n.run_action(std::make_unique<Starter>(&n));
  n.step_actions(kFrame);
  EXPECT_EQ(n.position().x, 0) << "not stepped in the frame it started";
  n.step_actions(kFrame);
  EXPECT_NEAR(n.position().x, 5, 1e-3);
}

}  // namespace
