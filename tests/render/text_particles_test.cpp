// Label text and particle effects reach the frame.
#include <filesystem>
#include <memory>

#include "engine/label.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "tests/render/gl_fixture.h"

namespace render_test {
namespace {

class TextParticlesTest : public GlTest {
 protected:
  // Counts pixels near colour c inside and outside the box [x0, x1) x [y0, y1).
  static std::pair<int, int> count(const Frame& f, Rgb c, int x0, int y0, int x1, int y1) {
    int inside = 0, outside = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        // The wide tolerance lets blended edge pixels count too: against kRed, (195, 0, 0) is
        // taken and (194, 0, 0) is not.
        if (!f.near(x, y, c, 60)) continue;
        (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside)++;
      }
    return {inside, outside};
  }
};

TEST_F(TextParticlesTest, LabelsShowTheirTextInTheirColourAndFollowTextChanges) {
  // The label is created by bare file name, so the font must be in the asset folder before that.
  std::filesystem::copy_file(font_folder() + "/DejaVuSans-Bold.ttf",
                             folder_ + "/DejaVuSans-Bold.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  MAKE_CONTEXT(128, 64);
  engine::Scene scene;
  auto* label = scene.add_child(engine::Label::create("WM", "DejaVuSans-Bold.ttf", 32));
  label->set_position({64, 32});
  label->set_color({255, 0, 0});
  const engine::Size s = label->content_size();
  ASSERT_GT(s.width, 20);
  // The label is centred on its position. A width of 61 would give 64 - 30.5, cut to 33, and 64 +
  // 30.5, cut to 94; the + 1 in the call keeps column 94, as count leaves out its upper bounds. At
  // half the frame's height the box is the same whether y runs up or down.
  const int x0 = static_cast<int>(64 - s.width / 2), x1 = static_cast<int>(64 + s.width / 2);
  const int y0 = static_cast<int>(32 - s.height / 2), y1 = static_cast<int>(32 + s.height / 2);

  const Frame wide = draw(scene, {128, 64});
  auto [inside, outside] = count(wide, kRed, x0, y0, x1 + 1, y1 + 1);
  EXPECT_GT(inside, 150) << "glyph pixels drawn in red";
  EXPECT_EQ(outside, 0) << "nothing outside the label's box";

  // New text, new picture: the same as a label made with that text.
  label->set_text("?");
  const Frame changed = draw(scene, {128, 64});
  // The second label never had another text, so comparing whole frames also catches anything left
  // of the old glyphs or their size.
  engine::Scene fresh_scene;
  auto* fresh = fresh_scene.add_child(engine::Label::create("?", "DejaVuSans-Bold.ttf", 32));
  fresh->set_position({64, 32});
  fresh->set_color({255, 0, 0});
  EXPECT_EQ(changed.pixels, draw(fresh_scene, {128, 64}).pixels);
  EXPECT_NE(changed.pixels, wide.pixels);
}

TEST_F(TextParticlesTest, ParticlesDrawAroundTheirEmitterWithTheirBlend) {
  solid_png("dot.png", 8, 8, 0xffffffff);
  // 40 particles over 2 s lifetimes; they stay within 12 units of the emitter.
  write_text(folder_ + "/spark.plist", R"(<plist version="1.0"><dict>
<key>maxParticles</key><real>40</real>
<key>particleLifespan</key><real>2</real>
<key>sourcePositionVariancex</key><real>8</real>
<key>sourcePositionVariancey</key><real>8</real>
<key>startParticleSize</key><real>8</real>
<key>finishParticleSize</key><real>8</real>
<key>startColorRed</key><real>0</real><key>startColorGreen</key><real>1</real>
<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>0</real><key>finishColorGreen</key><real>1</real>
<key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>1</real>
<key>blendFuncSource</key><integer>770</integer>
<key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>dot.png</string>
</dict></plist>)");
  solid_png("red.png", 128, 128, 0xff0000ff);
  MAKE_CONTEXT(128, 128);
  engine::Scene scene;
  auto bg = engine::Sprite::create("red.png");
  bg->set_position({64, 64});
  scene.add_child(std::move(bg));
  auto* spark = scene.add_child(engine::ParticleSystem::create("spark.plist"));
  // Design y runs up while frame rows run down: 128 - 88 = row 40.
  spark->set_position({40, 88});  // frame pixel (40, 40)
  // One second in small steps, half the lifespan, so that particles born on the way are still
  // alive when the frame is drawn.
  for (int i = 0; i < 30; ++i) spark->update(1.0 / 30);
  ASSERT_GT(spark->particles().size(), 10u);

  // The box reaches 12 pixels each way, 8 of position variance plus half the particle size of 8.
  // With exclusive upper bounds, 40 - 12 to 40 + 13 covers columns and rows 28 to 52.
  const Frame f = draw(scene, {128, 128});
  // Additive green over red gives yellow, only near the emitter.
  auto [inside, outside] = count(f, {255, 255, 0}, 40 - 12, 40 - 12, 40 + 13, 40 + 13);
  EXPECT_GT(inside, 60);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(f.at(100, 100), kRed);
}

TEST_F(TextParticlesTest, TransparentPartsOfAParticleImageShowNothingWhateverTheBlend) {
  // Images are not premultiplied: a source factor of one must still weigh colour by alpha.
  write_png(folder_ + "/ghost.png", 8, 8, [](int, int) { return 0xffffff00u; });
  solid_png("red.png", 64, 64, 0xff0000ff);
  // The image is white with zero alpha. In the pairs with source factor 1, colour not weighted by
  // alpha would reach the frame and whiten the red background.
  struct Case {
    int source, destination;
  } cases[] = {{770, 771}, {770, 1}, {1, 771}, {1, 1}};
  MAKE_CONTEXT(64, 64);
  for (const Case& c : cases) {
    // Each pair gets its own file name, such as ghost-770-1.plist, so no case can pick up
    // another's definition.
    const std::string file =
        "ghost-" + std::to_string(c.source) + "-" + std::to_string(c.destination) + ".plist";
    write_text(folder_ + "/" + file, R"(<plist version="1.0"><dict>
<key>maxParticles</key><real>20</real>
<key>particleLifespan</key><real>5</real>
<key>sourcePositionVariancex</key><real>16</real>
<key>sourcePositionVariancey</key><real>16</real>
<key>startParticleSize</key><real>16</real>
<key>blendFuncSource</key><integer>)" + std::to_string(c.source) +
                                         R"(</integer>
<key>blendFuncDestination</key><integer>)" +
                                         std::to_string(c.destination) +
                                         R"(</integer>
<key>textureFileName</key><string>ghost.png</string>
</dict></plist>)");
    engine::Scene scene;
    auto bg = engine::Sprite::create("red.png");
    bg->set_position({32, 32});
    scene.add_child(std::move(bg));
    auto* ghost = scene.add_child(engine::ParticleSystem::create(file));
    ghost->set_position({32, 32});
    ghost->update(1.0);
    // Without live particles the frame would be plain red and the check below would pass without
    // testing the blend.
    ASSERT_GT(ghost->particles().size(), 2u) << file;
    const Frame f = draw(scene, {64, 64});
    // The box is the whole frame, so all 4096 pixels must still be red, within the tolerance of
    // count.
    EXPECT_EQ(count(f, kRed, 0, 0, 64, 64).first, 64 * 64) << file;
  }
}

}  // namespace
}  // namespace render_test
