/*
 * Creates the scratch folders, one-colour PNGs and text files that engine tests load, and gives
 * the path of the fonts.
 */
#include "fixtures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fixtures {

std::string make_folder(const std::string& name) {
  // Tests run in parallel processes: each gets folders of its own.
  auto dir = std::filesystem::path(::testing::TempDir()) /
             ("casebook-" + name + "-" + std::to_string(getpid()));
  // Clears what an earlier process with the same id left; a second call with the same name also
  // empties the first call's folder.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// The colour has red in its high byte and alpha in its low one. A failed ASSERT returns from this
// function but does not stop the calling test.
void write_png(const std::string& path, int w, int h, unsigned rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, rgba);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
}

std::string font_folder() {
  return "/usr/share/fonts/truetype/dejavu";
}

}  // namespace fixtures
