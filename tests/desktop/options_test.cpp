// The desktop game's command line, and how it starts where no display can be opened.
#include "hosts/desktop/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace desktop {
namespace {

TEST(DesktopOptions, ParsesSizeAssetsLabelsAndHelpAndRejectsBadInput) {
  // For rejected rows only ok and the presence of an error count; their sizes and other values are
  // fillers. Rows without --size expect the default of 1024 by 768. One row shows that --labels
  // and --assets exclude each other.
  struct Case {
    std::vector<const char*> args;
    bool ok;
    int w, h;
    const char* assets;
    bool help;
    bool labels = false;
    bool stretch = false;
  } cases[] = {
      {{}, true, 1024, 768, "", false},
      {{"--labels"}, true, 1024, 768, "", false, true},
      {{"--stretch", "--size", "1280", "720"}, true, 1280, 720, "", false, false, true},
      {{"--labels", "--assets", "/packs/a"}, false, 0, 0, "", false},
      {{"--size", "800", "600"}, true, 800, 600, "", false},
      {{"--assets", "/packs/a", "--size", "1", "2"}, true, 1, 2, "/packs/a", false},
      {{"--help"}, true, 1024, 768, "", true},
      {{"--size", "800"}, false, 0, 0, "", false},
      {{"--size", "800", "0"}, false, 0, 0, "", false},
      {{"--size", "-5", "600"}, false, 0, 0, "", false},
      {{"--size", "800x", "600"}, false, 0, 0, "", false},
      {{"--assets"}, false, 0, 0, "", false},
      {{"--bogus"}, false, 0, 0, "", false},
      {{"stray"}, false, 0, 0, "", false},
  };
  for (const Case& c : cases) {
    // As in main, the first entry is the program's name and is included in the count. No null
    // pointer follows the last argument, so the parser has to go by the count.
    std::vector<const char*> argv = {"casebook"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Fresh options for each row, so that nothing set by an earlier command line can pass for a
    // default.
    Options o;
    std::string error;
    const bool ok = parse_options(static_cast<int>(argv.size()), argv.data(), o, error);
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    ASSERT_EQ(ok, c.ok) << line;
    if (!ok) {
      EXPECT_FALSE(error.empty()) << line;
      // What a failed parse leaves in the options is not checked.
      continue;
    }
    EXPECT_EQ(o.width, c.w) << line;
    EXPECT_EQ(o.height, c.h) << line;
    EXPECT_EQ(o.assets, c.assets) << line;
    EXPECT_EQ(o.help, c.help) << line;
    EXPECT_EQ(o.labels, c.labels) << line;
    EXPECT_EQ(o.stretch, c.stretch) << line;
  }
}

TEST(DesktopGame, WithoutADisplayItSaysSoAndExitsWithStatusOne) {
  // The variables are removed for the child process only. SDL_VIDEODRIVER goes too, since a driver
  // named there could open without a display. popen reads standard output alone, hence the 2>&1 to
  // catch error messages.
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
      "SDL_AUDIODRIVER=dummy '" CASEBOOK_DESKTOP_PATH "' 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  // pclose waits for the child and returns a wait status, not the exit code, so it has to be
  // unpacked by the macros below.
  const int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("casebook: cannot open a display"), std::string::npos) << out;
}

TEST(DesktopGame, RefusesAPackThatIsNotAFolderBeforeOpeningAWindow) {
  // One path that should not exist, and one that names a plain file on common Linux systems: both
  // must get the same refusal.
  for (const char* folder : {"/no/such/folder", "/etc/hostname"}) {
    // With no display at all: the refusal comes before any attempt to open one.
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '") +
        CASEBOOK_DESKTOP_PATH "' --assets '" + folder + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status));
    // Status 2 sets a bad command line apart from the 1 given when no display opens.
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    // The whole output is compared, so an added complaint about the display would fail the test
    // and show that the folder was checked too late.
    EXPECT_EQ(out, "casebook: --assets: no folder '" + std::string(folder) + "'\n");
  }
}

}  // namespace
}  // namespace desktop
