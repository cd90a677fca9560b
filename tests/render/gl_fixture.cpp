#include "tests/render/gl_fixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/asset_root.h"
#include "engine/backends/gles2/frame_capture.h"
#include "engine/director.h"
#include "engine/font.h"
#include "engine/texture_cache.h"

namespace render_test {

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb Frame::at(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

bool Frame::near(int x, int y, Rgb c, int tolerance) const {
  const Rgb p = at(x, y);
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
         std::abs(p.b - c.b) <= tolerance;
}

int Frame::lit_pixels() const {
  int lit = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) lit += at(x, y) == kBlack ? 0 : 1;
  return lit;
}

void write_png(const std::string& path, int w, int h,
               const std::function<std::uint32_t(int, int)>& colour) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = colour(x, y);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

std::string font_folder() {
  return "/usr/share/fonts/truetype/dejavu";
}

void GlTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (c == '/') c = '-';
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("casebook-render-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  folder_ = dir.string();
  engine::set_asset_root(folder_);
  engine::Director::reset();
  engine::TextureCache::get().clear();
  engine::close_fonts();
}

void GlTest::TearDown() {
  renderer_.reset();
  context_.reset();
  engine::TextureCache::get().clear();
  engine::close_fonts();
}

void GlTest::make_context(int width, int height) {
  std::string error;
  renderer_.reset();
  context_.reset();
  // A new renderer starts like a new process: cached images were given up after upload.
  engine::TextureCache::get().clear();
  context_ = engine::OffscreenContext::create(width, height, error);
  if (!context_) GTEST_SKIP() << "no offscreen GL ES 2 context can be made here: " << error;
  renderer_ = std::make_unique<engine::Gles2Renderer>();
  ASSERT_TRUE(renderer_->ok()) << renderer_->error();
  view_.set_frame_size({static_cast<float>(width), static_cast<float>(height)});
}

void GlTest::solid_png(const std::string& name, int w, int h, std::uint32_t rgba) {
  write_png(folder_ + "/" + name, w, h, [rgba](int, int) { return rgba; });
}

Frame GlTest::draw(engine::Scene& scene, engine::Size design) {
  view_.set_design_resolution_exact_fit(design);
  renderer_->draw(scene, view_);
  Frame f{context_->width(), context_->height(), {}};
  f.pixels = engine::read_frame(f.width, f.height);
  return f;
}

}  // namespace render_test
