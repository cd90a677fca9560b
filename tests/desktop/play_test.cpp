// The desktop game played in a window under Xvfb: the title shows, a click on Play opens the
// case select screen, the back key returns to the title and there ends the game with status 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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

TEST(DesktopGame, PlaysUnderXvfbFromTitleToCaseSelectAndBack) {
  if (run("command -v xvfb-run > /dev/null && command -v xdotool > /dev/null") != 0)
    GTEST_SKIP() << "needs xvfb-run and xdotool to play the game in a window";
  const fs::path dir = fs::path(::testing::TempDir()) / "casebook-desktop-play";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // What the title looks like after 2 s, drawn by the sim with the same renderer.
  ASSERT_EQ(run("cd '" + dir.string() +
                "' && printf 'wait 2\\nshot title.png\\n' | '" CASEBOOK_SIM_PATH "' > /dev/null"),
            0);

  const int status = run("xvfb-run -a -s '-screen 0 1024x768x24' '" CASEBOOK_PLAY_SCRIPT
                         "' '" CASEBOOK_DESKTOP_PATH "' '" +
                         dir.string() + "' > '" + dir.string() + "/xvfb.txt' 2>&1");
  ASSERT_EQ(status, 0) << read_text(dir / "xvfb.txt");
  const std::string out = read_text(dir / "out.txt"), err = read_text(dir / "err.txt");
  EXPECT_EQ(read_text(dir / "status"), "0\n") << out << err;
  // The click at window pixel (696, 445) is the Play button's design point.
  EXPECT_NE(out.find("x=696.000000,y=323.000000\n"), std::string::npos) << out;
  EXPECT_NE(out.find("host: displayInterstitial\n"), std::string::npos) << out;

  const Picture reference = read_picture(dir / "title.png");
  const Picture first = read_picture(dir / "casebook-shot-1.png");
  const Picture back = read_picture(dir / "casebook-shot-2.png");
  ASSERT_EQ(first.w, 1024);
  ASSERT_EQ(first.h, 768);
  // Only the fading figure and the turning button may differ from the sim's title (the case
  // select screen differs by about 40).
  EXPECT_LT(difference(first, reference), 8.0) << "the first screenshot is the title";
  EXPECT_LT(difference(back, reference), 8.0) << "the back key returned to the title";
}

}  // namespace
