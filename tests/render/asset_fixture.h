// Small asset files for the drawing tests: a temp folder per test as the asset root, PNGs and
// text written into it, and an empty texture cache and font table around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace render_test {

// Writes a w x h RGBA PNG whose pixel (x, y) (origin top left) is colour(x, y) as 0xRRGGBBAA.
void write_png(const std::string& path, int w, int h,
               const std::function<std::uint32_t(int, int)>& colour);
// The same without an alpha channel: pixel (x, y) is colour(x, y) as 0xRRGGBB.
void write_opaque_png(const std::string& path, int w, int h,
                      const std::function<std::uint32_t(int, int)>& colour);
void write_text(const std::string& path, const std::string& text);
// The folder holding DejaVu Sans Bold.
std::string font_folder();

class AssetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A solid-colour PNG in the test's asset folder.
  void solid_png(const std::string& name, int w, int h, std::uint32_t rgba);
  // A particle definition of 20 particles of size 4 whose green 4 x 4 image is embedded in
  // it, within 8 units of the emitter.
  void embedded_effect(const std::string& name);

  std::string folder_;
};

}  // namespace render_test
