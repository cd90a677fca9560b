// Batching: one draw call per run of consecutive quads that share a texture and a blend.
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/label.h"
#include "engine/particle_system.h"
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
};

TEST_F(BatchTest, DrawCallsAreRunsOfEqualTextureAndBlend) {
  // The font lives elsewhere; labels find it through a link in the asset folder.
  std::filesystem::create_symlink(font_folder() + "/DejaVuSans-Bold.ttf",
                                  folder_ + "/DejaVuSans-Bold.ttf");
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
  MAKE_CONTEXT(32, 32);
  for (const Case& c : cases) {
    auto scene = scene_of(c.recipe);
    draw(*scene, {32, 32});
    EXPECT_EQ(renderer_->draw_calls(), c.draw_calls) << c.recipe;
  }
}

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

}  // namespace
}  // namespace render_test
