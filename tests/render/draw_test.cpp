// What the renderer draws: order, transforms, opacity, colour and visibility.
#include <memory>

#include "engine/sprite.h"
#include "tests/render/gl_fixture.h"

namespace render_test {
namespace {

using engine::Scene;
using engine::Sprite;

class DrawTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    solid_png("red.png", 40, 40, 0xff0000ff);
    solid_png("green.png", 40, 40, 0x00ff00ff);
    // Quadrants: top left red, top right green, bottom left blue, bottom right white.
    write_png(folder_ + "/quads.png", 40, 40, [](int x, int y) -> std::uint32_t {
      if (y < 20) return x < 20 ? 0xff0000ff : 0x00ff00ff;
      return x < 20 ? 0x0000ffff : 0xffffffff;
    });
  }

  // A sprite at a design point (the design space is the 128 x 128 frame, y up).
  static Sprite* add(engine::Node& parent, const char* file, engine::Point at, int z = 0) {
    auto s = Sprite::create(file);
    s->set_position(at);
    return parent.add_child(std::move(s), z);
  }
};

TEST_F(DrawTest, OverlapsFollowZOrderThenArrival) {
  struct Case {
    const char* what;
    int z_first, z_second;
    Rgb top;
  } cases[] = {
      {"equal z: the later one on top", 0, 0, kGreen},
      {"higher z on top though added first", 5, 0, kRed},
      {"negative z under z 0", 0, -1, kRed},
      {"both raised, later on top", 10, 10, kGreen},
  };
  MAKE_CONTEXT(128, 128);
  for (const Case& c : cases) {
    Scene scene;
    add(scene, "red.png", {50, 64}, c.z_first);
    add(scene, "green.png", {78, 64}, c.z_second);
    const Frame f = draw(scene, {128, 128});
    EXPECT_EQ(f.at(40, 64), kRed) << c.what;    // only the red one
    EXPECT_EQ(f.at(88, 64), kGreen) << c.what;  // only the green one
    EXPECT_EQ(f.at(64, 64), c.top) << c.what;   // the overlap
    EXPECT_EQ(f.at(10, 10), kBlack) << c.what;
  }
}

TEST_F(DrawTest, ChildrenDrawOverTheirParentUnlessTheirZIsNegative) {
  MAKE_CONTEXT(128, 128);
  for (int z : {0, 3, -1}) {
    Scene scene;
    Sprite* parent = add(scene, "red.png", {64, 64});
    // Child positions are in the parent's content space: (20, 20) is its centre.
    add(*parent, "green.png", {30, 20}, z);
    // A later sibling of the parent covers the child whatever the child's z.
    add(scene, "red.png", {110, 64});
    const Frame f = draw(scene, {128, 128});
    EXPECT_EQ(f.at(64, 64), z < 0 ? kRed : kGreen) << "child z " << z;
    EXPECT_EQ(f.at(87, 64), kGreen) << "child alone, child z " << z;
    EXPECT_EQ(f.at(92, 64), kRed) << "the later sibling is on top, child z " << z;
  }
}

TEST_F(DrawTest, RotationAndScaleMoveTheImageLikeTheNodeTransform) {
  // Which colour shows in each quadrant around the sprite's centre: top left, top right,
  // bottom left, bottom right of the frame.
  struct Case {
    const char* what;
    float rotation, sx, sy;
    Rgb tl, tr, bl, br;
  } cases[] = {
      {"as loaded", 0, 1, 1, kRed, kGreen, kBlue, kWhite},
      {"90 degrees clockwise", 90, 1, 1, kBlue, kRed, kWhite, kGreen},
      {"-90 degrees is anticlockwise", -90, 1, 1, kGreen, kWhite, kRed, kBlue},
      {"mirrored on x", 0, -1, 1, kGreen, kRed, kWhite, kBlue},
      {"flipped on y", 0, 1, -1, kBlue, kWhite, kRed, kGreen},
      {"doubled", 0, 2, 2, kRed, kGreen, kBlue, kWhite},
  };
  MAKE_CONTEXT(128, 128);
  for (const Case& c : cases) {
    Scene scene;
    Sprite* s = add(scene, "quads.png", {64, 64});
    s->set_rotation(c.rotation);
    s->set_scale(c.sx, c.sy);
    const Frame f = draw(scene, {128, 128});
    EXPECT_EQ(f.at(54, 54), c.tl) << c.what;
    EXPECT_EQ(f.at(74, 54), c.tr) << c.what;
    EXPECT_EQ(f.at(54, 74), c.bl) << c.what;
    EXPECT_EQ(f.at(74, 74), c.br) << c.what;
    // The doubled sprite reaches 40 px from its centre, the others 20.
    EXPECT_EQ(f.at(64 - 30, 64) == kBlack, c.sx != 2) << c.what;
  }
}

TEST_F(DrawTest, OpacityColourAndVisibility) {
  solid_png("white.png", 40, 40, 0xffffffff);
  solid_png("half.png", 40, 40, 0xffffff80);
  struct Case {
    const char* what;
    const char* file;
    std::uint8_t opacity;
    engine::Color3 colour;
    bool visible, parent_visible;
    Rgb seen;
  } cases[] = {
      {"plain", "white.png", 255, {255, 255, 255}, true, true, kWhite},
      {"half opacity blends with black",
       "white.png",
       128,
       {255, 255, 255},
       true,
       true,
       {128, 128, 128}},
      {"transparent", "white.png", 0, {255, 255, 255}, true, true, kBlack},
      {"half-transparent pixels", "half.png", 255, {255, 255, 255}, true, true, {128, 128, 128}},
      {"colour tints", "white.png", 255, {255, 128, 0}, true, true, {255, 128, 0}},
      {"invisible", "white.png", 255, {255, 255, 255}, false, true, kBlack},
      {"invisible parent hides its children",
       "white.png",
       255,
       {255, 255, 255},
       true,
       false,
       kBlack},
  };
  MAKE_CONTEXT(64, 64);
  for (const Case& c : cases) {
    Scene scene;
    auto* holder = scene.add_child(std::make_unique<engine::Node>());
    holder->set_visible(c.parent_visible);
    Sprite* s = add(*holder, c.file, {32, 32});
    s->set_opacity(c.opacity);
    s->set_color(c.colour);
    s->set_visible(c.visible);
    const Frame f = draw(scene, {64, 64});
    EXPECT_TRUE(f.near(32, 32, c.seen, 2)) << c.what << ": got " << f.at(32, 32);
  }
}

}  // namespace
}  // namespace render_test
