// A new GL surface: the renderer, the texture cache, labels and particle effects rebuild
// their GL objects in the new context, and the frame looks as before.
#include <filesystem>
#include <memory>
#include <string>

#include "app/entry.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "tests/render/gl_fixture.h"

namespace render_test {
namespace {

using RecoveryTest = GlTest;

TEST_F(RecoveryTest, ANewSurfaceDrawsTheSameFrame) {
  write_png(folder_ + "/stripes.png", 32, 32,
            [](int x, int) { return x < 16 ? 0xff8000ffu : 0x2040ffffu; });
  solid_png("dot.png", 4, 4, 0xffffffff);
  std::filesystem::copy_file(font_folder() + "/DejaVuSans-Bold.ttf",
                             folder_ + "/DejaVuSans-Bold.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  write_text(folder_ + "/burst.plist", R"(<plist version="1.0"><dict>
<key>maxParticles</key><real>20</real>
<key>particleLifespan</key><real>5</real>
<key>sourcePositionVariancex</key><real>10</real>
<key>sourcePositionVariancey</key><real>10</real>
<key>startParticleSize</key><real>4</real>
<key>textureFileName</key><string>dot.png</string>
</dict></plist>)");
  // An effect whose image is embedded in its definition, not in the texture cache.
  embedded_effect("embedded.plist");
  MAKE_CONTEXT(96, 64);
  auto& director = engine::Director::get();
  view_.set_frame_size({96, 64});
  director.set_view(&view_);  // the game has started: the next surface is a recovery
  director.set_renderer(renderer_.get());

  engine::Scene scene;
  auto sprite = engine::Sprite::create("stripes.png");
  sprite->set_position({24, 32});
  scene.add_child(std::move(sprite));
  auto label = engine::Label::create("Ok", "DejaVuSans-Bold.ttf", 20);
  label->set_position({70, 40});
  scene.add_child(std::move(label));
  auto burst = engine::ParticleSystem::create("burst.plist");
  burst->set_position({70, 14});
  burst->update(2.0);
  scene.add_child(std::move(burst));
  auto embedded = engine::ParticleSystem::create("embedded.plist");
  ASSERT_TRUE(embedded->texture());
  embedded->set_position({20, 50});
  embedded->update(2.0);
  scene.add_child(std::move(embedded));

  const Frame before = draw(scene, {96, 64});
  ASSERT_EQ(before.at(16, 32), Rgb(255, 128, 0));
  ASSERT_GT(before.lit_pixels(), 32 * 32 + 20);
  int green = 0;  // the embedded image's colour, only that effect has it
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x) {
      const Rgb p = before.at(x, y);
      green += p.g > 100 && p.g > p.r + 60 && p.g > p.b + 60 ? 1 : 0;
    }
  ASSERT_GT(green, 20);

  // The old context goes, a new one comes, and the host reports the new surface.
  std::string error;
  context_.reset();
  context_ = engine::OffscreenContext::create(96, 64, error);
  ASSERT_TRUE(context_) << error;
  const std::size_t reloads = engine::TextureCache::get().reload_count();
  casebook::surface_created(96, 64);
  EXPECT_EQ(engine::TextureCache::get().reload_count(), reloads + 1);

  const Frame after = draw(scene, {96, 64});
  EXPECT_EQ(after.pixels, before.pixels);
  EXPECT_EQ(renderer_->draw_calls(), 4u);
  director.set_renderer(nullptr);
  director.set_view(nullptr);
}

}  // namespace
}  // namespace render_test
