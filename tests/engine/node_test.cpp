/*
 * Exercises the node tree: sibling draw order, the box a node gets from its transform, the sense
 * of rotation, and the end of timers and actions with their scene. The geometry tests compare
 * results in the parent's space, where a node's position marks the centre of its content. The
 * ownership test steps the shared director by hand and resets it before and after, so no scene
 * carries over between tests.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/director.h"

namespace {

// A node with a given content size, standing in for an image.
struct Box : engine::Node {
  Box(float w, float h) { set_content_size({w, h}); }
};

std::unique_ptr<Box> box(float w, float h, engine::Point at) {
  auto b = std::make_unique<Box>(w, h);
  b->set_position(at);
  return b;
}

TEST(NodeTree, DrawOrderIsRisingZThenArrival) {
  engine::Node parent;
  auto* a = parent.add_child(box(1, 1, {}), 5);
  auto* b = parent.add_child(box(1, 1, {}));
  auto* c = parent.add_child(box(1, 1, {}), 5);
  auto* d = parent.add_child(box(1, 1, {}), 1);
  auto* e = parent.add_child(box(1, 1, {}));
  // b and e take the default z, which sorts below d's 1; a and c share 5. Within each tie the
  // earlier child comes first.
  const std::vector<engine::Node*> expected = {b, e, d, a, c};
  EXPECT_EQ(parent.children_in_draw_order(), expected);
  EXPECT_EQ(a->parent(), &parent);
  EXPECT_LT(a->arrival(), c->arrival());
}

// A 40 x 40 box centred on (100, 200) starts at (80, 180). Scaled to 80 x 40 and turned by 90
// degrees it covers 40 x 80, so it starts at (80, 160). At 45 degrees it reaches half its
// diagonal, 28.2843, to each side.
TEST(NodeBoundingBox, FollowsPositionScaleAndRotation) {
  struct Case {
    const char* what;
    float sx, sy, rotation;
    engine::Rect expected;
  } cases[] = {
      {"plain", 1, 1, 0, {{80, 180}, {40, 40}}},
      {"scaled per axis", 2, 0.5f, 0, {{60, 190}, {80, 20}}},
      {"zero scale", 0, 0, 0, {{100, 200}, {0, 0}}},
      {"quarter turn swaps the sides", 2, 1, 90, {{80, 160}, {40, 80}}},
      {"eighth turn grows the box",
       1,
       1,
       45,
       {{100 - 28.2843f, 200 - 28.2843f}, {56.5685f, 56.5685f}}},
      {"negative scale mirrors in place", -1, 1, 0, {{80, 180}, {40, 40}}},
  };
  for (const auto& c : cases) {
    Box b(40, 40);
    b.set_position({100, 200});
    b.set_scale(c.sx, c.sy);
    b.set_rotation(c.rotation);
    const engine::Rect r = b.bounding_box();
    EXPECT_NEAR(r.min_x(), c.expected.min_x(), 1e-3) << c.what;
    EXPECT_NEAR(r.min_y(), c.expected.min_y(), 1e-3) << c.what;
    EXPECT_NEAR(r.max_x(), c.expected.max_x(), 1e-3) << c.what;
    EXPECT_NEAR(r.max_y(), c.expected.max_y(), 1e-3) << c.what;
  }
}

TEST(NodeRotation, ClockwiseIsPositive) {
  Box b(20, 0);
  b.set_position({0, 0});
  b.set_rotation(90);
  // The right end of a horizontal bar turns down when it turns clockwise.
  const engine::Point right_end = b.to_parent({20, 0});
  EXPECT_NEAR(right_end.x, 0, 1e-4);
  EXPECT_NEAR(right_end.y, -10, 1e-4);
}

TEST(NodeVisibility, NeverAffectsTheBox) {
  Box b(10, 10);
  b.set_position({5, 5});
  const engine::Rect before = b.bounding_box();
  b.set_visible(false);
  b.set_opacity(0);
  EXPECT_EQ(b.bounding_box(), before);
  EXPECT_TRUE(b.bounding_box().contains({0, 0}));
}

// Counts its own destruction and the callbacks that reach it.
struct Probe : engine::Layer {
  Probe(int& calls, bool& destroyed) : Layer("Probe"), calls_(calls), destroyed_(destroyed) {}
  ~Probe() override { destroyed_ = true; }
  // References, because the test reads both values after the probe is gone.
  int& calls_;
  bool& destroyed_;
};

TEST(NodeOwnership, DestroyingASceneEndsItsTimersAndActions) {
  engine::Director::reset();
  auto& director = engine::Director::get();
  int calls = 0;
  bool destroyed = false;
  auto scene = std::make_unique<engine::Scene>();
  auto* probe = scene->add_child(std::make_unique<Probe>(calls, destroyed));
  // Both callbacks hold a raw pointer to the probe, so a timer that outlived it would use a dead
  // object.
  probe->schedule("repeat", 0.1, [probe](float) { ++probe->calls_; });
  probe->schedule_once("once", 0.5, [probe] { ++probe->calls_; });
  auto* child = probe->add_child(box(1, 1, {}));
  child->run_action(engine::move_to(5, {100, 100}));
  director.run_with_scene(std::move(scene));
  for (int i = 0; i < 6; ++i) director.main_loop(1.0 / 60);  // 0.1 s: one repeat
  EXPECT_EQ(calls, 1);

  director.replace_scene(std::make_unique<engine::Scene>());
  director.main_loop(1.0 / 60);
  EXPECT_TRUE(destroyed);
  // Two seconds is enough for many repeats and for the 0.5 s one-shot, which was not yet due when
  // the scene was replaced; a surviving timer would raise the count.
  for (int i = 0; i < 120; ++i) director.main_loop(1.0 / 60);  // nothing can reach the probe
  EXPECT_EQ(calls, 1);
  engine::Director::reset();
}

}  // namespace
