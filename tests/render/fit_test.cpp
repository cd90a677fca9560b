// Exact fit: the whole design space covers the whole frame, each axis scaled on its own.
#include <memory>

#include "engine/sprite.h"
#include "tests/render/gl_fixture.h"

namespace render_test {
namespace {

using FitTest = GlTest;

TEST_F(FitTest, TheWholeDesignSpaceFillsFramesOfAnyShape) {
  solid_png("grey.png", 1024, 768, 0x808080ff);
  solid_png("red.png", 64, 64, 0xff0000ff);
  solid_png("green.png", 64, 64, 0x00ff00ff);
  solid_png("blue.png", 64, 64, 0x0000ffff);
  solid_png("white.png", 64, 64, 0xffffffff);
  struct Size {
    int w, h;
  } sizes[] = {{640, 480}, {1280, 720}, {300, 600}};
  for (const Size& size : sizes) {
    MAKE_CONTEXT(size.w, size.h);
    engine::Scene scene;
    auto put = [&](const char* file, float x, float y) {
      auto s = engine::Sprite::create(file);
      s->set_position({x, y});
      scene.add_child(std::move(s));
    };
    put("grey.png", 512, 384);
    put("red.png", 32, 32);           // bottom left corner of the design space
    put("green.png", 1024 - 32, 32);  // bottom right
    put("blue.png", 32, 768 - 32);    // top left
    put("white.png", 512, 384);       // centre
    const Frame f = draw(scene, {1024, 768});
    const int w = size.w, h = size.h;
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    // The corner squares sit in the frame's corners: no bars, nothing cut off.
    EXPECT_EQ(f.at(1, h - 2), kRed);
    EXPECT_EQ(f.at(w - 2, h - 2), kGreen);
    EXPECT_EQ(f.at(1, 1), kBlue);
    EXPECT_EQ(f.at(w - 2, 1), Rgb(128, 128, 128));  // the background's own corner
    EXPECT_EQ(f.at(w / 2, h / 2), kWhite);
    // Each square covers 64/1024 of the width and 64/768 of the height.
    const int sw = w * 64 / 1024, sh = h * 64 / 768;
    EXPECT_EQ(f.at(sw - 2, h - sh + 1), kRed);
    EXPECT_EQ(f.at(sw + 2, h - sh - 2), Rgb(128, 128, 128));
    // Edge midpoints show the background: it reaches every edge.
    for (auto [x, y] : {std::pair{w / 2, 0}, {w / 2, h - 1}, {0, h / 2}, {w - 1, h / 2}})
      EXPECT_EQ(f.at(x, y), Rgb(128, 128, 128)) << x << ", " << y;
  }
}

}  // namespace
}  // namespace render_test
