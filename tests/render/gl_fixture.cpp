/*
 * Puts a renderer on an offscreen GL context, draws a scene through it and reads the frame back as
 * RGBA bytes, which the pixel helpers then index. draw uses the context and renderer unchecked, so
 * make_context must have succeeded first. Both teardown and a new make_context give up the
 * renderer before the context it was made in.
 */
#include "tests/render/gl_fixture.h"

#include "engine/backends/gles2/frame_capture.h"
#include "engine/texture_cache.h"

namespace render_test {

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb Frame::at(int x, int y) const {
  // Four bytes a pixel: in a 128 wide frame, (2, 1) starts at byte (128 + 2) * 4 = 520.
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

void GlTest::TearDown() {
  renderer_.reset();
  context_.reset();
  AssetTest::TearDown();
}

void GlTest::make_context(int width, int height) {
  std::string error;
  renderer_.reset();
  context_.reset();
  // A new renderer starts like a new process: cached images were given up after upload.
  engine::TextureCache::get().clear();
  context_ = engine::OffscreenContext::create(width, height, error);
  // Skipping only returns from this function; MAKE_CONTEXT is what then ends the test.
  if (!context_) GTEST_SKIP() << "no offscreen GL ES 2 context can be made here: " << error;
  renderer_ = std::make_unique<engine::Gles2Renderer>();
  ASSERT_TRUE(renderer_->ok()) << renderer_->error();
  view_.set_frame_size({static_cast<float>(width), static_cast<float>(height)});
}

Frame GlTest::draw(engine::Scene& scene, engine::Size design) {
  view_.set_design_resolution_exact_fit(design);
  renderer_->draw(scene, view_);
  Frame f{context_->width(), context_->height(), {}};
  f.pixels = engine::read_frame(f.width, f.height);
  return f;
}

}  // namespace render_test
