/*
 * Writes the small files that drawing tests load and gives each AssetTest a folder and engine
 * state of its own. The PNG writers ask a callback for each pixel, fill an SDL surface and save
 * it; solid_png and embedded_effect build on them. SetUp has to run before either, since it
 * creates the folder they write into.
 */
#include "tests/render/asset_fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/asset_root.h"
#include "engine/director.h"
#include "engine/font.h"
#include "engine/texture_cache.h"
#include "tests/support/embedding.h"

namespace render_test {

void write_png(const std::string& path, int w, int h,
               const std::function<std::uint32_t(int, int)>& colour) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
  ASSERT_NE(s, nullptr);
  // The format packs red into the highest byte of a 32-bit value, so 0xRRGGBBAA is stored as it
  // is. The pitch is in bytes, hence the division by 4 to step in pixels.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = colour(x, y);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

void write_opaque_png(const std::string& path, int w, int h,
                      const std::function<std::uint32_t(int, int)>& colour) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = colour(x, y);
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 3;
      // RGB24 is bytes in the order red, green, blue: 0x3366ff gives 33, 66, ff. Bits above the
      // low 24 are dropped.
      p[0] = static_cast<std::uint8_t>(c >> 16);
      p[1] = static_cast<std::uint8_t>(c >> 8);
      p[2] = static_cast<std::uint8_t>(c);
    }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

std::string font_folder() {
  return "/usr/share/fonts/truetype/dejavu";
}

void AssetTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  // Parameterised tests have slashes in their names, which would otherwise make nested folders.
  for (char& c : name)
    if (c == '/') c = '-';
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("casebook-render-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  folder_ = dir.string();
  engine::set_asset_root(folder_);
  engine::Director::reset();
  engine::TextureCache::get().clear();
  engine::close_fonts();
}

void AssetTest::TearDown() {
  engine::TextureCache::get().clear();
  engine::close_fonts();
}

void AssetTest::solid_png(const std::string& name, int w, int h, std::uint32_t rgba) {
  write_png(folder_ + "/" + name, w, h, [rgba](int, int) { return rgba; });
}

void AssetTest::embedded_effect(const std::string& name) {
  solid_png("embedded.png", 4, 4, 0x40ff40ff);
  std::ifstream in(folder_ + "/embedded.png", std::ios::binary);
  const std::string image = embedding::base64({std::istreambuf_iterator<char>(in), {}});
  write_text(folder_ + "/" + name, R"(<plist version="1.0"><dict>
<key>maxParticles</key><real>20</real>
<key>particleLifespan</key><real>5</real>
<key>sourcePositionVariancex</key><real>8</real>
<key>sourcePositionVariancey</key><real>8</real>
<key>startParticleSize</key><real>4</real>
<key>textureImageData</key><string>)" + image +
                                       R"(</string>
</dict></plist>)");
  // Removed so that the effect can get its image from the embedded data alone.
  std::filesystem::remove(folder_ + "/embedded.png");
}

}  // namespace render_test
