// Pictures decoded after their sprites are made, images let go and decoded again, and quads
// left out under an opaque sprite over the whole frame: each frame shows the same pixels as one
// drawn with every picture decoded at once and every quad drawn.
#include <memory>
#include <string>

#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "tests/render/gl_fixture.h"

namespace render_test {
namespace {

using engine::Scene;
using engine::Sprite;

class DeferredDrawTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // Stripes and a soft edge, so that a wrong or half-made texture would show.
    write_png(folder_ + "/stripes.png", 32, 24, [](int x, int y) -> std::uint32_t {
      const std::uint32_t a = static_cast<std::uint32_t>(128 + 4 * x);
      return (y % 6 < 3 ? 0xff800000u : 0x2040ff00u) | (a > 255 ? 255 : a);
    });
    write_opaque_png(folder_ + "/backdrop.png", 64, 48, [](int x, int y) {
      return x < 32 ? 0x336699u : (y < 24 ? 0x996633u : 0x111111u);
    });
    solid_png("dot.png", 6, 6, 0x00ff00ff);
  }
  void TearDown() override {
    engine::TextureCache::get().set_decode_budget(0.004);
    engine::TextureCache::get().set_budget(engine::TextureCache::kDefaultBudget);
    GlTest::TearDown();
  }

  static Sprite* add(engine::Node& parent, const char* file, engine::Point at, int z = 0) {
    auto s = Sprite::create(file);
    s->set_position(at);
    return parent.add_child(std::move(s), z);
  }
};

TEST_F(DeferredDrawTest, APictureFirstDrawnLaterThanPlannedShowsWholeOnItsFirstFrame) {
  MAKE_CONTEXT(96, 64);
  auto& cache = engine::TextureCache::get();
  // What the frame must show: both pictures decoded before the first frame.
  Frame expected;
  {
    Scene scene;
    add(scene, "dot.png", {10, 10});
    add(scene, "stripes.png", {40, 30});
    expected = draw(scene, {96, 64});
    ASSERT_TRUE(expected.near(40, 34, Rgb(255, 128, 0), 80)) << expected.at(40, 34);
  }
  cache.set_budget(0);
  cache.trim();
  ASSERT_EQ(cache.live_count(), 0u);
  // No slice decodes anything ahead: the stripes, parked off the frame in the first frame,
  // are decoded only when a frame first shows them.
  cache.set_decode_budget(0);
  Scene scene;
  add(scene, "dot.png", {10, 10});
  Sprite* late = add(scene, "stripes.png", {2000, 2000});
  EXPECT_EQ(late->content_size(), (engine::Size{32, 24})) << "from the header";
  const Frame first = draw(scene, {96, 64});
  EXPECT_TRUE(first.near(10, 54, kGreen));
  EXPECT_FALSE(late->texture()->decoded) << "not drawn, not decoded";
  late->set_position({40, 30});
  const Frame moved_in = draw(scene, {96, 64});
  EXPECT_TRUE(late->texture()->decoded);
  EXPECT_EQ(moved_in.pixels, expected.pixels);
}

TEST_F(DeferredDrawTest, AScreenWhosePicturesWereLetGoDrawsTheSamePixelsWhenEnteredAgain) {
  MAKE_CONTEXT(96, 64);
  auto& cache = engine::TextureCache::get();
  auto build = [](Scene& scene) {
    add(scene, "stripes.png", {30, 30});
    add(scene, "dot.png", {70, 20}, 2);
    add(scene, "stripes.png", {2000, 2000});  // parked, decoded ahead
  };
  Frame before;
  {
    Scene scene;
    build(scene);
    before = draw(scene, {96, 64});
    cache.decode_ahead(1.0);
    EXPECT_EQ(draw(scene, {96, 64}).pixels, before.pixels);
  }
  // The screen goes and the cache keeps nothing of it.
  cache.set_budget(0);
  cache.trim();
  ASSERT_EQ(cache.live_count(), 0u);
  ASSERT_EQ(cache.kept_bytes(), 0u);
  cache.set_budget(engine::TextureCache::kDefaultBudget);
  const std::size_t decodes = cache.decode_count();
  Scene again;
  build(again);
  EXPECT_EQ(draw(again, {96, 64}).pixels, before.pixels);
  EXPECT_EQ(cache.decode_count(), decodes + 2) << "decoded again, not kept";
}

TEST_F(DeferredDrawTest, APictureLetGoWhileOffTheFrameDrawsTheSamePixelsWhenItShowsAgain) {
  MAKE_CONTEXT(96, 64);
  auto& cache = engine::TextureCache::get();
  Scene scene;
  add(scene, "dot.png", {10, 10});
  Sprite* stripes = add(scene, "stripes.png", {40, 30});
  const Frame expected = draw(scene, {96, 64});
  ASSERT_TRUE(expected.near(40, 34, Rgb(255, 128, 0), 80)) << expected.at(40, 34);
  // Off the frame, the stripes' 3 KiB do not fit beside the dot's 144 bytes: the slice after
  // the frame lets them go, on the GPU too.
  stripes->set_position({2000, 2000});
  draw(scene, {96, 64});
  cache.decode_ahead(1.0);
  EXPECT_FALSE(stripes->texture()->decoded);
  EXPECT_TRUE(stripes->texture()->pixels.empty());
  draw(scene, {96, 64});
  EXPECT_EQ(renderer_->textures().size(), 1u) << "the dot's alone";
  const std::size_t decodes = cache.decode_count();
  stripes->set_position({40, 30});
  EXPECT_EQ(draw(scene, {96, 64}).pixels, expected.pixels);
  EXPECT_EQ(cache.decode_count(), decodes + 1) << "decoded again for the frame that shows it";
}

TEST_F(DeferredDrawTest, QuadsUnderAnOpaqueSpriteOverTheFrameAreLeftOutAndTheFrameIsTheSame) {
  MAKE_CONTEXT(96, 64);
  struct Case {
    const char* what;
    engine::Point backdrop;
    int backdrop_opacity;
    std::size_t hidden;  // quads left out of the five
  } cases[] = {
      {"a backdrop over the whole frame hides all under it", {48, 32}, 255, 3},
      {"moved off the frame's edge, it hides nothing", {40, 30}, 255, 0},
      {"a faded backdrop hides nothing", {48, 32}, 200, 0},
  };
  for (const Case& c : cases) {
    auto make = [&](Scene& scene) {
      add(scene, "stripes.png", {30, 30});
      add(scene, "dot.png", {40, 30});
      add(scene, "stripes.png", {80, 50});
      Sprite* b = add(scene, "backdrop.png", c.backdrop, 1);
      b->set_scale(1.5f, 1.4f);
      b->set_opacity(static_cast<std::uint8_t>(c.backdrop_opacity));
      add(scene, "dot.png", {48, 32}, 2);  // over it
    };
    Scene scene;
    make(scene);
    ASSERT_TRUE(engine::TextureCache::get().load("backdrop.png")->opaque);
    renderer_->set_occlusion(false);
    const Frame all = draw(scene, {96, 64});
    const std::size_t drawn = renderer_->quads();
    renderer_->set_occlusion(true);
    const Frame seen = draw(scene, {96, 64});
    EXPECT_EQ(drawn - renderer_->quads(), c.hidden) << c.what;
    EXPECT_EQ(seen.pixels, all.pixels) << c.what;
  }
}

}  // namespace
}  // namespace render_test
