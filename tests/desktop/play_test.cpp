// The desktop game played in a window under Xvfb: the title shows, a click on Play opens the
// case select screen, the back key returns to the title and there ends the game with status 0;
// in a window that is not 4:3 the picture keeps its shape between bars that take no touches.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/texture_cache.h"
#include "tests/support/text_file.h"

namespace {

using testfiles::read_text;

namespace fs = std::filesystem;

// A PNG as RGB bytes, top row first; empty when unreadable.
struct Picture {
  int w = 0, h = 0;
  std::vector<int> rgb;
};

Picture read_picture(const fs::path& path) {
  Picture p;
  std::vector<std::uint8_t> rgba;
  if (!engine::decode_image(path.string(), p.w, p.h, &rgba)) return Picture{};
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    p.rgb.insert(p.rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  return p;
}

// Mean difference per channel of two pictures of one size.
double difference(const Picture& a, const Picture& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
  return sum / static_cast<double>(a.rgb.size());
}

// Runs a command and gives its exit status.
int run(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The box of the Play button's green disc in a picture of the title, in its pixels (w or h 0:
// none). Only the square of 150 design points round the button's centre, (696, 323), is
// searched: the fading figure above it has green in it too.
struct Box {
  int w = 0, h = 0;
};

Box green_disc(const Picture& p) {
  const double sx = p.w / 1024.0, sy = p.h / 768.0;
  const int x0 = static_cast<int>((696 - 75) * sx), x1 = static_cast<int>((696 + 75) * sx);
  const int y0 = static_cast<int>((768 - 323 - 75) * sy),
            y1 = static_cast<int>((768 - 323 + 75) * sy);
  int left = p.w, right = -1, top = p.h, bottom = -1;
  for (int y = std::max(0, y0); y < std::min(p.h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.w, x1); ++x) {
      const int* c = &p.rgb[static_cast<std::size_t>(y * p.w + x) * 3];
      if (c[1] < 120 || c[1] < c[0] + 50 || c[1] < c[2] + 50) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (right < 0) return {};
  return {right - left + 1, bottom - top + 1};
}

// The design points of the touches the game logged ("x=%f,y=%f" at every touch end).
std::vector<std::pair<double, double>> touches(const std::string& out) {
  std::vector<std::pair<double, double>> points;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    double x = 0, y = 0;
    if (std::sscanf(line.c_str(), "x=%lf,y=%lf", &x, &y) == 2) points.emplace_back(x, y);
  }
  return points;
}

// Each window shape: the game's picture (the screenshot's size), where Play is drawn in the
// window, and a click on a bar that must reach nothing.
TEST(DesktopGame, PlaysUnderXvfbFromTitleToCaseSelectAndBackInWindowsOfEveryShape) {
  if (run("command -v xvfb-run > /dev/null && command -v xdotool > /dev/null") != 0)
    GTEST_SKIP() << "needs xvfb-run and xdotool to play the game in a window";
  struct Case {
    const char* name;
    std::string args;
    int picture_w, picture_h;
    const char* play;  // window pixels of the Play button's design point (696, 323)
    const char* bar;   // a click on a bar, or none
    bool round;        // the disc keeps its shape
  } cases[] = {
      {"4:3", "", 1024, 768, "696 445", "", true},
      // 960 x 720 between bars of 160: design points scale by 0.9375 and move by 160.
      {"16:9", "--size 1280 720", 960, 720, "812 417", "80 400", true},
      {"16:9 stretched", "--size 1280 720 --stretch", 1280, 720, "870 417", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("casebook-desktop-play-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // What the title looks like after 2 s, drawn by the sim with the same renderer on a
    // surface of the picture's size.
    ASSERT_EQ(run("cd '" + dir.string() +
                  "' && printf 'wait 2\\nshot title.png\\n' | '" CASEBOOK_SIM_PATH "' --size " +
                  std::to_string(c.picture_w) + " " + std::to_string(c.picture_h) + " > /dev/null"),
              0);

    const int status = run("xvfb-run -a -s '-screen 0 1600x900x24' '" CASEBOOK_PLAY_SCRIPT
                           "' '" CASEBOOK_DESKTOP_PATH "' '" +
                           dir.string() + "' '" + c.play + "' '" + c.bar + "' " + c.args + " > '" +
                           dir.string() + "/xvfb.txt' 2>&1");
    ASSERT_EQ(status, 0) << read_text(dir / "xvfb.txt");
    const std::string out = read_text(dir / "out.txt"), err = read_text(dir / "err.txt");
    EXPECT_EQ(read_text(dir / "status"), "0\n") << out << err;
    // One touch reached the game, the click on Play: the bar's went nowhere.
    const auto points = touches(out);
    ASSERT_EQ(points.size(), 1u) << out;
    EXPECT_NEAR(points[0].first, 696, 1.5) << out;
    EXPECT_NEAR(points[0].second, 323, 1.5) << out;
    EXPECT_NE(out.find("host: displayInterstitial\n"), std::string::npos) << out;

    const Picture reference = read_picture(dir / "title.png");
    const Picture first = read_picture(dir / "casebook-shot-1.png");
    const Picture back = read_picture(dir / "casebook-shot-2.png");
    ASSERT_EQ(first.w, c.picture_w);
    ASSERT_EQ(first.h, c.picture_h);
    // Only the fading figure and the turning button may differ from the sim's title (the case
    // select screen differs by about 40).
    EXPECT_LT(difference(first, reference), 8.0) << "the first screenshot is the title";
    EXPECT_LT(difference(back, reference), 8.0) << "the back key returned to the title";
    // The screenshot's pixels are the window's: the disc is round there. Its box of green
    // moves by up to a pixel a side as it turns (the sim's own shots give 126 x 124 at some
    // angles), so round means within two pixels.
    const Box disc = green_disc(first);
    ASSERT_GT(disc.w, 50);
    const double sides = std::abs(disc.w - disc.h) / static_cast<double>(std::max(disc.w, disc.h));
    if (c.round)
      EXPECT_LE(std::abs(disc.w - disc.h), 2) << disc.w << " x " << disc.h;
    else
      EXPECT_GT(sides, 0.2) << disc.w << " x " << disc.h;
  }
}

}  // namespace
