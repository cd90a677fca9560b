// The draw list as the recording renderer sees it, without a GL context: drawing order,
// runs of equal texture and blend, culling, particle quads and recovery after a new surface.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/entry.h"
#include "engine/backends/null/recording_renderer.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/view.h"
#include "tests/render/asset_fixture.h"

namespace render_test {
namespace {

class DrawListTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    renderer_ = std::make_unique<engine::RecordingRenderer>();
    solid_png("a.png", 8, 8, 0xff0000ff);
    solid_png("b.png", 8, 8, 0x00ff00ff);
    write_text(folder_ + "/additive.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><real>40</real>
<key>particleLifespan</key><real>10</real>
<key>startParticleSize</key><real>4</real>
<key>finishParticleSize</key><real>4</real>
<key>blendFuncSource</key><integer>770</integer>
<key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>a.png</string>
</dict></plist>)");
  }

  void TearDown() override {
    renderer_.reset();
    AssetTest::TearDown();
  }

  // Records the scene with the design space `design` over a frame of that size.
  void draw(engine::Scene& scene, engine::Size design) {
    view_.set_frame_size(design);
    view_.set_design_resolution_exact_fit(design);
    renderer_->draw(scene, view_);
  }

  // Builds a scene from a recipe: A and B are sprites of two images, a and b the same but
  // invisible, L a label, P a particle effect of image A with additive blending; a digit
  // after a letter is its z-order.
  std::unique_ptr<engine::Scene> scene_of(const std::string& recipe) {
    auto scene = std::make_unique<engine::Scene>();
    for (std::size_t i = 0; i < recipe.size(); ++i) {
      const char k = recipe[i];
      const int z = i + 1 < recipe.size() && std::isdigit(recipe[i + 1]) ? recipe[++i] - '0' : 0;
      std::unique_ptr<engine::Node> n;
      if (k == 'A' || k == 'a') n = engine::Sprite::create("a.png");
      if (k == 'B' || k == 'b') n = engine::Sprite::create("b.png");
      if (k == 'L') n = engine::Label::create("x", "DejaVuSans-Bold.ttf", 12);
      if (k == 'P') {
        auto p = engine::ParticleSystem::create("additive.plist");
        p->update(1.0);
        n = std::move(p);
      }
      n->set_position({static_cast<float>(4 + i), 16});
      n->set_visible(std::isupper(k));
      scene->add_child(std::move(n), z);
    }
    return scene;
  }

  // A sprite of `file` at `at` in the scene.
  static engine::Sprite* add(engine::Scene& scene, const std::string& file, engine::Point at,
                             int z = 0) {
    auto s = engine::Sprite::create(file);
    s->set_position(at);
    return scene.add_child(std::move(s), z);
  }

  std::unique_ptr<engine::RecordingRenderer> renderer_;
  engine::View view_;
};

TEST_F(DrawListTest, DrawCallsAreRunsOfEqualTextureAndBlend) {
  // The font lives elsewhere; labels find it through a link in the asset folder.
  std::filesystem::copy_file(font_folder() + "/DejaVuSans-Bold.ttf",
                             folder_ + "/DejaVuSans-Bold.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  struct Case {
    const char* recipe;
    std::size_t draw_calls;
  } cases[] = {
      {"", 0},     {"AAAA", 1}, {"AABBA", 3},
      {"ABAB", 4}, {"AbA", 1},  // an invisible sprite does not break the run
      {"AB1A", 2},              // B is raised above both A: A A B
      {"ALA", 3},               // label text is a texture of its own
      {"AP", 2},                // same image, other blend
      {"PP", 1},                // two effects alike batch together
  };
  for (const Case& c : cases) {
    auto scene = scene_of(c.recipe);
    draw(*scene, {32, 32});
    EXPECT_EQ(renderer_->draw_calls(), c.draw_calls) << c.recipe;
  }
}

TEST_F(DrawListTest, ParticlesOutsideTheFrameAreLeftOut) {
  engine::Scene scene;
  auto inside = engine::ParticleSystem::create("additive.plist");
  inside->set_position({16, 16});
  inside->update(1.0);
  auto outside = engine::ParticleSystem::create("additive.plist");
  outside->set_position({500, 16});
  outside->update(1.0);
  const std::size_t born = inside->particles().size();
  ASSERT_GT(born, 0u);
  ASSERT_EQ(outside->particles().size(), born);
  scene.add_child(std::move(inside));
  scene.add_child(std::move(outside));
  draw(scene, {32, 32});
  EXPECT_EQ(renderer_->quads(), born);
}

// A particle's quad as its fields say: a square of its size around its centre, turned
// clockwise by its rotation and stretched by the system's scale, mapped by the parent.
struct ExpectedQuad {
  engine::Point corners[4];  // bottom left, bottom right, top left, top right
};

ExpectedQuad expected_quad(const engine::Particle& p, const engine::ParticleSystem& system,
                           const engine::Node& parent) {
  const bool free = system.definition().position_type == 0;
  const engine::Point origin = free ? p.start : system.position();
  const double cx = origin.x + p.pos.x * system.scale_x();
  const double cy = origin.y + p.pos.y * system.scale_y();
  const double r = p.rotation * 3.14159265358979323846 / 180, half = p.size / 2.0;
  const double ux = system.scale_x() * half * std::cos(r),
               uy = -system.scale_x() * half * std::sin(r);
  const double vx = system.scale_y() * half * std::sin(r),
               vy = system.scale_y() * half * std::cos(r);
  ExpectedQuad q;
  const int su[4] = {-1, 1, -1, 1}, sv[4] = {-1, -1, 1, 1};
  for (int k = 0; k < 4; ++k)
    q.corners[k] = parent.to_parent({static_cast<float>(cx + su[k] * ux + sv[k] * vx),
                                     static_cast<float>(cy + su[k] * uy + sv[k] * vy)});
  return q;
}

TEST_F(DrawListTest, EachParticleIsASquareOfItsSizeTurnedByItsRotationUnderItsParent) {
  // 150 particles over lives of 0.1 to 1.9 s: more than one block of the quad builder, with
  // the dead leaving gaps among the living. Spins reach two million degrees, past the short
  // series.
  const std::string definition = R"(<key>maxParticles</key><real>150</real>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>1</real>
<key>particleLifespanVariance</key><real>0.9</real>
<key>angleVariance</key><real>180</real>
<key>speed</key><real>20</real>
<key>speedVariance</key><real>10</real>
<key>sourcePositionVariancex</key><real>5</real>
<key>sourcePositionVariancey</key><real>3</real>
<key>startParticleSize</key><real>6</real>
<key>startParticleSizeVariance</key><real>4</real>
<key>finishParticleSize</key><real>2</real>
<key>rotationStart</key><real>1000000</real>
<key>rotationStartVariance</key><real>1000000</real>
<key>rotationEnd</key><real>-1000000</real>
<key>rotationEndVariance</key><real>1000000</real>
<key>startColorRed</key><real>0.9</real><key>startColorGreen</key><real>0.4</real>
<key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>
<key>startColorVarianceGreen</key><real>0.4</real>
<key>finishColorAlpha</key><real>0.2</real>
<key>textureFileName</key><string>a.png</string>)";
  for (int type : {0, 1}) {  // free and relative particles
    const std::string file = "spin" + std::to_string(type) + ".plist";
    write_text(folder_ + "/" + file, "<plist version=\"1.0\"><dict>" + definition +
                                         "<key>positionType</key><integer>" + std::to_string(type) +
                                         "</integer></dict></plist>");
    engine::Scene scene;
    auto* parent = scene.add_child(engine::Sprite::create("b.png"));
    parent->set_position({300, 200});
    parent->set_rotation(30);
    parent->set_scale(1.5f);
    auto system = engine::ParticleSystem::create(file);
    system->set_scale(1.2f, 0.8f);
    system->set_color({255, 128, 40});
    system->set_opacity(200);
    auto* fx = parent->add_child(std::move(system));
    for (int frame = 0; frame < 60; ++frame) {
      fx->set_position({3.0f + frame * 0.5f, 2.0f});
      fx->update(1.0 / 60);
    }
    const std::vector<engine::Particle> living = fx->particles();
    ASSERT_GT(living.size(), 64u);
    draw(scene, {600, 400});  // a frame that holds every quad
    const auto vertices = renderer_->batch().vertices();
    ASSERT_EQ(vertices.size(), 4 * (1 + living.size())) << "the parent's quad, then one each";
    int far = 0;
    for (std::size_t i = 0; i < living.size(); ++i) {
      const engine::Particle& p = living[i];
      const ExpectedQuad want = expected_quad(p, *fx, *parent);
      const engine::Vertex* got = &vertices[4 * (i + 1)];
      if (std::abs(p.rotation) < 1e6f) {
        for (int k = 0; k < 4; ++k) {
          EXPECT_NEAR(got[k].x, want.corners[k].x, 2e-3) << "type " << type << " particle " << i;
          EXPECT_NEAR(got[k].y, want.corners[k].y, 2e-3) << "type " << type << " particle " << i;
        }
      } else {
        // From a million degrees on, the float angle's rounding alone turns it by up to a
        // tenth of a degree: the same centre and sides.
        ++far;
        for (int axis = 0; axis < 2; ++axis) {
          auto at = [axis](const auto& c) { return axis == 0 ? c.x : c.y; };
          const double centre = (at(got[0]) + at(got[3])) / 2;
          EXPECT_NEAR(centre, (at(want.corners[0]) + at(want.corners[3])) / 2, 2e-3);
        }
        const double side = std::hypot(got[1].x - got[0].x, got[1].y - got[0].y);
        EXPECT_NEAR(side, p.size * 1.5 * 1.2, 1e-3) << "type " << type << " particle " << i;
      }
      // Colour by the particle's, tinted and faded with the system's.
      const std::uint8_t rgba[4] = {got[0].r, got[0].g, got[0].b, got[0].a};
      const int tint[4] = {255, 128, 40, 200};
      for (int c = 0; c < 4; ++c) {
        const int channel = static_cast<int>(std::lround(p.color[c] * 255));
        EXPECT_NEAR(rgba[c], channel * tint[c] / 255.0, 1.0) << "channel " << c;
        for (int k = 1; k < 4; ++k) EXPECT_EQ((&got[k].r)[c], rgba[c]);
      }
    }
    EXPECT_GT(far, 10) << "type " << type;
    EXPECT_GT(static_cast<int>(living.size()) - far, 10) << "type " << type;
  }
}

TEST_F(DrawListTest, NodesDrawInZThenArrivalOrderWithNegativeChildrenUnderTheirParent) {
  for (const char* file : {"a", "b", "c", "d", "e", "f", "g"})
    solid_png(std::string(file) + ".png", 4, 4, 0xffffffff);
  engine::Scene scene;
  auto add = [](engine::Node& parent, const char* file, int z) {
    auto s = engine::Sprite::create(std::string(file) + ".png");
    s->set_position({16, 16});
    return parent.add_child(std::move(s), z);
  };
  add(scene, "a", 1);  // raised over the later siblings
  engine::Sprite* b = add(scene, "b", 0);
  add(*b, "c", -1);  // under its parent
  add(*b, "d", 0);
  engine::Sprite* e = add(scene, "e", 0);
  add(*e, "f", 5);
  e->set_visible(false);  // hides its child too
  add(scene, "g", 0);
  draw(scene, {32, 32});
  EXPECT_EQ(renderer_->drawn_images(),
            (std::vector<std::string>{"c.png", "b.png", "d.png", "g.png", "a.png"}));
  for (const auto& d : renderer_->draws()) {
    EXPECT_EQ(d.quads, 1u);
    EXPECT_EQ(d.blend_source, engine::kBlendSourceAlpha);
    EXPECT_EQ(d.blend_destination, engine::kBlendOneMinusSourceAlpha);
  }
}

TEST_F(DrawListTest, ANewSurfacePutsEveryImageUpAgainAndDrawsTheSameFrame) {
  std::filesystem::copy_file(font_folder() + "/DejaVuSans-Bold.ttf",
                             folder_ + "/DejaVuSans-Bold.ttf");
  solid_png("wall.png", 16, 8, 0xff8000ff);
  // The effect's image is embedded in its definition, not in the texture cache.
  embedded_effect("embedded.plist");
  auto& director = engine::Director::get();
  view_.set_frame_size({96, 64});
  director.set_view(&view_);  // the game has started: the next surface is a recovery
  director.set_renderer(renderer_.get());

  engine::Scene scene;
  scene.add_child(engine::Sprite::create("wall.png"))->set_position({24, 32});
  scene.add_child(engine::Label::create("Ok", "DejaVuSans-Bold.ttf", 20))->set_position({70, 40});
  auto* fx = scene.add_child(engine::ParticleSystem::create("embedded.plist"));
  fx->set_position({20, 50});
  fx->update(2.0);
  draw(scene, {96, 64});
  const std::vector<std::string> before = renderer_->drawn_images();
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0], "wall.png");
  EXPECT_EQ(before[1], "Ok");
  EXPECT_EQ(before[2], "embedded.plist");
  const std::vector<engine::Vertex> vertices(renderer_->batch().vertices().begin(),
                                             renderer_->batch().vertices().end());
  EXPECT_EQ(renderer_->uploads(), 3u);
  draw(scene, {96, 64});
  EXPECT_EQ(renderer_->uploads(), 3u) << "nothing changed: nothing goes up again";

  casebook::surface_created(96, 64);
  draw(scene, {96, 64});
  EXPECT_EQ(renderer_->drawn_images(), before);
  EXPECT_EQ(renderer_->uploads(), 6u);
  const auto after = renderer_->batch().vertices();
  ASSERT_EQ(after.size(), vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    EXPECT_EQ(after[i].x, vertices[i].x);
    EXPECT_EQ(after[i].y, vertices[i].y);
  }
  director.set_renderer(nullptr);
  director.set_view(nullptr);
}

// What a frame holds of images against what it draws, each frame followed by the director's
// slice of the texture cache (which first fits what it holds to that frame).
class HeldBytesTest : public DrawListTest {
 protected:
  // A frame and the slice after it; when `when` names it, the frame's bytes are checked as the
  // frame leaves them, before the slice (what a slice lets go of goes at the next frame).
  void frame(engine::Scene& scene, const char* when = nullptr) {
    draw(scene, {32, 32});
    if (when) expect_within_twice_drawn(when);
    engine::TextureCache::get().decode_ahead(1.0);
  }
  // The renderer's images and the pixels decoded for it, against the frame's.
  void expect_within_twice_drawn(const char* when) {
    const std::size_t held = renderer_->bytes_held() + engine::TextureCache::get().pixel_bytes();
    EXPECT_GT(renderer_->bytes_drawn(), 0u) << when;
    EXPECT_LE(held, 2 * renderer_->bytes_drawn()) << when;
  }
  static constexpr engine::Point kIn{16, 16}, kOut{500, 500};
};

TEST_F(HeldBytesTest, SpritesWaitingOffTheFrameAreDecodedAheadOnlyWithinTheBytesItDraws) {
  solid_png("shown.png", 16, 16, 0xff0000ff);
  solid_png("big.png", 64, 64, 0x0000ffff);
  for (int i = 0; i < 6; ++i) solid_png("w" + std::to_string(i) + ".png", 16, 16, 0x00ff00ff);
  engine::Scene scene;
  engine::Sprite* shown = add(scene, "shown.png", kIn);
  engine::Sprite* big = add(scene, "big.png", kOut);
  std::vector<engine::Sprite*> waiting;
  for (int i = 0; i < 6; ++i) waiting.push_back(add(scene, "w" + std::to_string(i) + ".png", kOut));
  for (int f = 0; f < 5; ++f) frame(scene, "first screen");
  EXPECT_EQ(renderer_->drawn_images(), (std::vector<std::string>{"shown.png"}));
  EXPECT_EQ(renderer_->uploads(), 1u) << "nothing off the frame goes up";
  // Room for one more image of the shown one's size: the first loaded that fits.
  EXPECT_FALSE(big->texture()->decoded);
  EXPECT_TRUE(waiting[0]->texture()->decoded);
  for (int i = 1; i < 6; ++i) EXPECT_FALSE(waiting[i]->texture()->decoded) << i;

  // Another comes in and the shown one goes out: the one just seen is kept before the one
  // decoded ahead and never drawn.
  shown->set_position(kOut);
  waiting[3]->set_position(kIn);
  frame(scene);
  for (int f = 0; f < 3; ++f) frame(scene, "after the swap");
  EXPECT_EQ(renderer_->drawn_images(), (std::vector<std::string>{"w3.png"}));
  EXPECT_TRUE(shown->texture()->decoded);
  EXPECT_FALSE(waiting[0]->texture()->decoded) << "let go for the one just seen";
  EXPECT_EQ(renderer_->batch().quad_count(), 1u);
}

TEST_F(HeldBytesTest, AScreenLeftIsKeptWithinTheNextOnesBytesAndFoundAgainWithoutADecode) {
  solid_png("room.png", 16, 16, 0xff0000ff);
  solid_png("item.png", 8, 8, 0x00ff00ff);
  solid_png("menu.png", 16, 16, 0x0000ffff);
  solid_png("card.png", 8, 8, 0xffff00ff);
  solid_png("next.png", 8, 8, 0xff00ffff);
  auto& cache = engine::TextureCache::get();
  struct Case {
    const char* what;
    bool card;  // the menu draws its card too: room for the room and its item
    bool warm;
  } cases[] = {
      {"the menu draws as many bytes as the room: the room is kept", true, true},
      {"the menu draws fewer: the room, loaded first, stays and its item goes", false, false},
  };
  for (const Case& c : cases) {
    cache.clear();
    auto room = std::make_unique<engine::Scene>();
    add(*room, "room.png", kIn);
    add(*room, "item.png", {4, 4});
    for (int f = 0; f < 2; ++f) frame(*room);
    room.reset();  // as a new scene starts
    cache.trim();
    engine::Scene menu;
    add(menu, "menu.png", kIn);
    if (c.card) add(menu, "card.png", {4, 4});
    engine::Sprite* next = add(menu, "next.png", kOut);
    frame(menu);  // the first frame of a screen still holds what the last one kept
    for (int f = 0; f < 3; ++f) frame(menu, c.what);
    EXPECT_FALSE(next->texture()->decoded) << c.what << ": the screen left comes first";
    const std::size_t decodes = cache.decode_count();
    const std::size_t uploads = renderer_->uploads();
    engine::Scene again;
    add(again, "room.png", kIn);
    add(again, "item.png", {4, 4});
    draw(again, {32, 32});
    EXPECT_EQ(renderer_->drawn_images(), (std::vector<std::string>{"room.png", "item.png"}))
        << c.what;
    EXPECT_EQ(cache.decode_count(), decodes + (c.warm ? 0 : 1)) << c.what;
    EXPECT_EQ(renderer_->uploads(), uploads + (c.warm ? 0 : 1)) << c.what;
  }
}

// A screen expects the next one's picture (case select, the room of the card shown): it is
// decoded ahead before the picture just seen and those loaded earlier, within the bytes the
// frame draws, and put up, so the next screen draws it with no decode and no upload. One larger
// than that allowance is not decoded, and takes nothing from what is kept.
TEST_F(HeldBytesTest, AnExpectedPictureIsDecodedFirstWithinTheFramesBytesAndPutUpBeforeItIsDrawn) {
  solid_png("title.png", 16, 16, 0xff0000ff);
  solid_png("menu.png", 16, 16, 0x0000ffff);
  solid_png("card.png", 8, 8, 0xffff00ff);
  solid_png("room.png", 16, 16, 0x00ff00ff);
  solid_png("hall.png", 32, 32, 0x00ffffff);
  auto& cache = engine::TextureCache::get();
  struct Case {
    const char* expected;
    bool fits;
  } cases[] = {{"room.png", true}, {"hall.png", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    cache.clear();
    auto title = std::make_unique<engine::Scene>();
    add(*title, "title.png", kIn);
    for (int f = 0; f < 2; ++f) frame(*title);
    title.reset();
    cache.trim();
    engine::Scene menu;
    add(menu, "menu.png", kIn);
    engine::Sprite* card = add(menu, "card.png", kOut);
    {
      engine::TextureCache::ExpectedPictures expected;
      expected.expect({c.expected});
      ASSERT_EQ(expected.held().size(), 1u);
      const engine::Texture& room = *expected.held()[0];
      for (int f = 0; f < 4; ++f) frame(menu, "the menu");
      EXPECT_EQ(room.decoded, c.fits);
      EXPECT_FALSE(card->texture()->decoded) << "loaded first, but not expected";
      const std::size_t decodes = cache.decode_count(), uploads = renderer_->uploads();
      engine::Scene next;
      add(next, c.expected, kIn);
      draw(next, {32, 32});
      EXPECT_EQ(cache.decode_count(), decodes + (c.fits ? 0 : 1));
      EXPECT_EQ(renderer_->uploads(), uploads + (c.fits ? 0 : 1)) << "put up ahead";
      EXPECT_EQ(renderer_->drawn_images(), (std::vector<std::string>{c.expected}));
    }
    // The title's picture, the one just seen, was let go only for the room.
    const std::size_t decodes = cache.decode_count();
    engine::Scene again;
    add(again, "title.png", kIn);
    draw(again, {32, 32});
    EXPECT_EQ(cache.decode_count(), decodes + (c.fits ? 1 : 0));
  }
}

// What a frame would draw, asked before it is drawn (a page's frame waits only for those of
// its pictures still decoding): the renderer's choice, with nothing decoded or put up.
TEST_F(DrawListTest, ThePicturesAFrameDrawsAreFoundWithoutDecodingThem) {
  write_opaque_png(folder_ + "/backdrop.png", 32, 32, [](int, int) { return 0x336699u; });
  solid_png("under.png", 8, 8, 0xff0000ff);
  solid_png("parked.png", 8, 8, 0x00ff00ff);
  const engine::TextureCache::PixelClaim renderer;
  const std::size_t decodes = engine::TextureCache::get().decode_count();
  engine::Scene scene;
  add(scene, "under.png", {8, 8}, 0);
  add(scene, "backdrop.png", {16, 16}, 1);
  add(scene, "parked.png", {500, 500}, 2);
  add(scene, "a.png", {8, 8}, 3);
  add(scene, "b.png", {20, 8}, 4)->set_visible(false);
  const auto drawn = engine::pictures_drawn(scene, {32, 32});
  std::vector<std::string> files;
  for (const engine::Texture* t : drawn) files.push_back(t->file);
  EXPECT_EQ(files, (std::vector<std::string>{"backdrop.png", "a.png"}));
  for (const engine::Texture* t : drawn) EXPECT_FALSE(t->decoded) << t->file;
  EXPECT_EQ(engine::TextureCache::get().decode_count(), decodes);
}

TEST(QuadBatch, DroppingTheFirstQuadsKeepsTheRestInTheirRuns) {
  const engine::BatchKey a{1, 2, 3}, b{4, 2, 3};
  engine::QuadBatch batch;
  for (int i = 0; i < 6; ++i) batch.add(i < 2 ? a : i < 4 ? b : a)->x = static_cast<float>(i);
  batch.drop_front(3);  // both of a's first run and one of b's
  ASSERT_EQ(batch.quad_count(), 3u);
  EXPECT_EQ(batch.vertices()[0].x, 3.0f);
  EXPECT_EQ(batch.vertices()[8].x, 5.0f);
  ASSERT_EQ(batch.runs().size(), 2u);
  EXPECT_EQ(batch.runs()[0].key, b);
  EXPECT_EQ(batch.runs()[0].first_quad, 0u);
  EXPECT_EQ(batch.runs()[0].quads, 1u);
  EXPECT_EQ(batch.runs()[1].key, a);
  EXPECT_EQ(batch.runs()[1].first_quad, 1u);
  EXPECT_EQ(batch.runs()[1].quads, 2u);
  batch.drop_front(10);
  EXPECT_EQ(batch.quad_count(), 0u);
  EXPECT_TRUE(batch.runs().empty());
}

TEST(QuadBatch, RoomForManyQuadsSplitsAndGivesBackRunsAsSingleQuadsWould) {
  constexpr std::size_t kMax = engine::QuadBatch::kMaxQuadsPerRun;
  const engine::BatchKey a{1, 2, 3}, b{4, 2, 3};
  engine::QuadBatch batch;
  batch.add(a);
  batch.add(b, 0);  // no room asked for: no run
  ASSERT_EQ(batch.runs().size(), 1u);
  engine::Vertex* v = batch.add(a, kMax + 9);
  EXPECT_EQ(v, batch.vertices().data() + 4);
  ASSERT_EQ(batch.runs().size(), 2u);
  EXPECT_EQ(batch.runs()[0].quads, kMax);
  EXPECT_EQ(batch.runs()[1].first_quad, kMax);
  EXPECT_EQ(batch.runs()[1].quads, 10u);
  batch.take_back(12);
  ASSERT_EQ(batch.runs().size(), 1u);
  EXPECT_EQ(batch.runs()[0].quads, kMax - 2);
  EXPECT_EQ(batch.quad_count(), kMax - 2);
  batch.add(b, 3);
  ASSERT_EQ(batch.runs().size(), 2u);
  EXPECT_EQ(batch.runs()[1].key, b);
  EXPECT_EQ(batch.runs()[1].first_quad, kMax - 2);
}

}  // namespace
}  // namespace render_test
