// Batching and culling as GL draws them: one draw call per run of consecutive quads that share
// a texture and a blend, and quads that cover no pixel of the frame left out.
#include <cstdint>
#include <memory>

#include "engine/sprite.h"
#include "tests/render/gl_fixture.h"

namespace render_test {
namespace {

class BatchTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    solid_png("a.png", 8, 8, 0xff0000ff);
    solid_png("b.png", 8, 8, 0x00ff00ff);
  }
};

TEST_F(BatchTest, ManyQuadsSplitIntoRunsThatFit16BitIndices) {
  MAKE_CONTEXT(32, 32);
  auto scene = std::make_unique<engine::Scene>();
  const std::size_t count = engine::QuadBatch::kMaxQuadsPerRun + 10;
  for (std::size_t i = 0; i < count; ++i) {
    auto s = engine::Sprite::create("a.png");
    s->set_position({16, 16});
    scene->add_child(std::move(s));
  }
  const Frame f = draw(*scene, {32, 32});
  EXPECT_EQ(renderer_->quads(), count);
  EXPECT_EQ(renderer_->draw_calls(), 2u);
  EXPECT_EQ(f.at(16, 16), kRed);
}

TEST_F(BatchTest, RunsPastTheFirst16BitIndicesDrawTheirOwnQuads) {
  // The second run reaches past the quads that 16-bit indices address from the first; the
  // runs after it lie wholly past that too. Each group of sprites has a corner of its own.
  MAKE_CONTEXT(32, 32);
  struct Group {
    const char* image;
    std::size_t sprites;
    engine::Point at;  // scene units, y up
  } groups[] = {
      {"a.png", engine::QuadBatch::kMaxQuadsPerRun - 5, {8, 8}},
      {"b.png", 10, {24, 8}},
      {"a.png", 3, {8, 24}},
      {"b.png", 2, {24, 24}},
  };
  auto scene = std::make_unique<engine::Scene>();
  for (const Group& g : groups)
    for (std::size_t i = 0; i < g.sprites; ++i) {
      auto s = engine::Sprite::create(g.image);
      s->set_position(g.at);
      scene->add_child(std::move(s));
    }
  const Frame f = draw(*scene, {32, 32});
  EXPECT_EQ(renderer_->draw_calls(), 4u);
  EXPECT_EQ(f.at(8, 24), kRed);
  EXPECT_EQ(f.at(24, 24), kGreen);
  EXPECT_EQ(f.at(8, 8), kRed);
  EXPECT_EQ(f.at(24, 8), kGreen);
  EXPECT_EQ(f.at(16, 16), kBlack) << "no quad reaches the middle";
  EXPECT_EQ(f.lit_pixels(), 4 * 8 * 8);
}

TEST_F(BatchTest, QuadsThatCoverNoPixelOfTheFrameAreLeftOut) {
  // A 32 x 32 frame; the 8 x 8 sprites are centred where each case puts them.
  struct Case {
    const char* what;
    engine::Point at;
    float scale;
    std::size_t quads;
  } cases[] = {
      {"inside", {16, 16}, 1, 1},
      {"across the left edge", {-2, 16}, 1, 1},
      {"across the top right corner", {35, 35}, 1, 1},
      {"touching the right edge from outside", {36, 16}, 1, 0},
      {"parked far away", {2000, 2000}, 1, 0},
      {"below the frame", {16, -5}, 1, 0},
      {"scaled to nothing", {16, 16}, 0, 0},
      {"off screen, but scaled up over it", {60, 16}, 10, 1},
  };
  MAKE_CONTEXT(32, 32);
  for (const Case& c : cases) {
    engine::Scene scene;
    auto s = engine::Sprite::create("a.png");
    s->set_position(c.at);
    s->set_scale(c.scale);
    engine::Sprite* sprite = scene.add_child(std::move(s));
    const engine::Rect box_before = sprite->bounding_box();
    const Frame f = draw(scene, {32, 32});
    EXPECT_EQ(renderer_->quads(), c.quads) << c.what;
    EXPECT_EQ(f.lit_pixels() > 0, c.quads > 0) << c.what;
    // Drawing is all culling touches: the node's box (its hit test) is what it was.
    EXPECT_EQ(sprite->bounding_box().min_x(), box_before.min_x()) << c.what;
    EXPECT_EQ(sprite->bounding_box().max_y(), box_before.max_y()) << c.what;
  }
}

TEST_F(BatchTest, ChildrenOfAnOffScreenParentStillDraw) {
  MAKE_CONTEXT(32, 32);
  engine::Scene scene;
  auto parent = engine::Sprite::create("a.png");
  parent->set_position({100, 16});
  auto kid = engine::Sprite::create("b.png");
  kid->set_position({-80, 4});  // centred on (16, 16): the parent's content starts at (96, 12)
  parent->add_child(std::move(kid));
  scene.add_child(std::move(parent));
  const Frame f = draw(scene, {32, 32});
  EXPECT_EQ(renderer_->quads(), 1u);
  EXPECT_EQ(f.at(16, 16), kGreen);
}

}  // namespace
}  // namespace render_test
