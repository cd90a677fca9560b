// The sim's `shot`: PNGs of the surface's size, drawn offscreen, without changing the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/gles2/offscreen_context.h"
#include "engine/texture_cache.h"
#include "tests/render/gl_fixture.h"
#include "tests/support/text_file.h"

namespace render_test {
namespace {

using testfiles::read_text;

struct SimRun {
  int status = -1;
  std::string out, err;
};

class SimShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("casebook-sim-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The title's background only: blue over the whole design space.
    write_png((dir_ / "main-screen-bg-1.png").string(), 1024, 768,
              [](int, int) { return 0x0000ffffu; });
  }

  // Runs the sim on a script in the test folder, with extra environment settings; the
  // test folder is the asset pack unless `args` say otherwise.
  SimRun sim(const std::string& script, const std::string& env = "", const std::string& args = "") {
    write_text((dir_ / "script").string(), script);
    const std::string d = dir_.string();
    const std::string options = args.empty() ? "--assets '" + d + "' --size 320 240" : args;
    const std::string command = "cd '" + d + "' && env " + env + " '" CASEBOOK_SIM_PATH "' " +
                                options + " script > out 2> err";
    SimRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_text(d + "/out");
    r.err = read_text(d + "/err");
    return r;
  }

  std::filesystem::path dir_;
};

TEST_F(SimShotTest, ShotsHaveTheSurfaceSizeAndLeaveTheRunUnchanged) {
  std::string error;
  if (!engine::OffscreenContext::create(8, 8, error))
    GTEST_SKIP() << "no offscreen GL ES 2 context can be made here: " << error;
  // A new surface, then a resize that keeps the context: each shot has the size of its time.
  const SimRun plain =
      sim("wait 0.5\ndump\nsurface 200 100\nwait 0.5\ndump\nresize 160 200\nwait 0.1\ndump\n");
  const SimRun shots =
      sim("wait 0.5\nshot first.png\ndump\nsurface 200 100\nwait 0.5\ndump\nshot second.png\n"
          "resize 160 200\nwait 0.1\ndump\nshot third.png\n");
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(shots.status, 0) << shots.err;
  EXPECT_EQ(plain.out, shots.out);

  struct Expected {
    const char* file;
    int w, h;
  } expected[] = {{"first.png", 320, 240}, {"second.png", 200, 100}, {"third.png", 160, 200}};
  for (const Expected& e : expected) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(engine::decode_image((dir_ / e.file).string(), w, h, &rgba)) << e.file;
    EXPECT_EQ(w, e.w) << e.file;
    EXPECT_EQ(h, e.h) << e.file;
    // The background reaches every edge of either surface.
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {w / 2, 0}}) {
      const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      EXPECT_EQ(Rgb(p[0], p[1], p[2]), kBlue) << e.file << " at " << x << ", " << y;
    }
  }
}

// A shot read back as RGB, top row first.
struct Picture {
  int w = 0, h = 0;
  std::vector<Rgb> pixels;
  const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

Picture read_picture(const std::string& path) {
  Picture p;
  std::vector<std::uint8_t> rgba;
  if (!engine::decode_image(path, p.w, p.h, &rgba)) return Picture{};
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    p.pixels.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
  return p;
}

// Mean difference per channel between a picture of any size and the 1024 x 768 reference,
// each sample taken at the same fraction of width and height.
double stretched_difference(const Picture& p, const Picture& reference) {
  double sum = 0;
  int samples = 0;
  for (int y = 0; y < reference.h; y += 4)
    for (int x = 0; x < reference.w; x += 4) {
      const Rgb a = p.at(x * p.w / reference.w, y * p.h / reference.h), b = reference.at(x, y);
      sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      samples += 3;
    }
  return sum / samples;
}

TEST_F(SimShotTest, ACaseOnNewSurfacesOfOtherShapesIsTheSamePictureStretched) {
  std::string error;
  if (!engine::OffscreenContext::create(8, 8, error))
    GTEST_SKIP() << "no offscreen GL ES 2 context can be made here: " << error;
  // The built-in pack; a found item's burst, the countdown and hint labels on screen.
  const SimRun run =
      sim("wait 1\ntap 696 323\nwait 0.5\ntap 512 384\nwait 1\ntap 333 254\nwait 0.2\n"
          "shot a.png\nsurface 640 480\nshot b.png\nsurface 1280 720\nshot c.png\n"
          "surface 1024 768\nshot d.png\ndump\n",
          "", "--size 1024 768");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_NE(run.out.find("\"scene\":\"level_1\""), std::string::npos) << run.out;
  const Picture first = read_picture((dir_ / "a.png").string());
  ASSERT_EQ(first.w, 1024);
  ASSERT_EQ(first.h, 768);
  // Back on the first size, every texture, text and particle image came back as it was.
  const Picture last = read_picture((dir_ / "d.png").string());
  EXPECT_TRUE(last.pixels == first.pixels);

  for (const char* file : {"b.png", "c.png"}) {
    const Picture p = read_picture((dir_ / file).string());
    ASSERT_FALSE(p.pixels.empty()) << file;
    // No bars: the frame's edges are the scene's, never the black the frame is cleared to.
    int black_edge = 0;
    for (int x = 0; x < p.w; ++x)
      black_edge += (p.at(x, 0) == kBlack) + (p.at(x, p.h - 1) == kBlack);
    for (int y = 0; y < p.h; ++y)
      black_edge += (p.at(0, y) == kBlack) + (p.at(p.w - 1, y) == kBlack);
    EXPECT_EQ(black_edge, 0) << file;
    // Nothing cut off: the same picture as the reference, only stretched.
    EXPECT_LT(stretched_difference(p, first), 6.0) << file;
  }
}

TEST_F(SimShotTest, WithoutGlOnlyShotFails) {
  // An EGL vendor list with no vendor in it: no GL at all.
  const std::string no_gl = "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/none.json";
  const SimRun plain = sim("wait 0.1\nsurface 200 100\ndump\n", no_gl);
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.out.find("\"scene\":\"HelloWorld\""), std::string::npos);

  const SimRun shot = sim("wait 0.1\nshot a.png\ndump\n", no_gl);
  EXPECT_EQ(shot.status, 2);
  EXPECT_NE(shot.err.find("shot a.png: no GL ES 2 context"), std::string::npos) << shot.err;
  EXPECT_EQ(shot.out, "") << "the run stops at the failed shot";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "a.png"));
}

}  // namespace
}  // namespace render_test
