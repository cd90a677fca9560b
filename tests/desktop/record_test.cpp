// The desktop game recorded under Xvfb with real X input, then replayed in the sim: the
// replay's last dump is the dump the game wrote when it ended, and the recording F9 saved
// replays to the state written beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/text_file.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testfiles::read_text;

int run(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The last line the sim prints replaying `script`, as JSON (null when there is none).
json replay(const fs::path& script, const fs::path& dir) {
  const fs::path out = dir / (script.filename().string() + ".replay");
  if (run("'" CASEBOOK_SIM_PATH "' '" + script.string() + "' > '" + out.string() + "'") != 0)
    return nullptr;
  std::string text = read_text(out);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::size_t last = text.rfind('\n');
  return json::parse(last == std::string::npos ? text : text.substr(last + 1), nullptr, false);
}

TEST(DesktopRecording, ReplaysInTheSimToTheDumpTheGameWrote) {
  if (run("command -v xvfb-run > /dev/null && command -v xdotool > /dev/null") != 0)
    GTEST_SKIP() << "needs xvfb-run and xdotool to play the game in a window";
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("casebook-desktop-record-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const int status = run("xvfb-run -a -s '-screen 0 1024x768x24' '" CASEBOOK_RECORD_SCRIPT
                         "' '" CASEBOOK_DESKTOP_PATH "' '" +
                         dir.string() + "' > '" + dir.string() + "/xvfb.txt' 2>&1");
  ASSERT_EQ(status, 0) << read_text(dir / "xvfb.txt");
  const std::string out = read_text(dir / "out.txt"), err = read_text(dir / "err.txt");
  ASSERT_EQ(read_text(dir / "status"), "0\n") << out << err;

  // What reached the game: the taps, the drag, the resize, the back key, real frame steps.
  const std::string recording = read_text(dir / "rec.txt");
  for (const char* line : {"start 1024 768\n", "touch began 0 696 323\n", "touch ended 0 696 323\n",
                           "touch began 0 300 468\n", "touch moved 0 420 408\n", "resize 800 600\n",
                           "back\n", "\nframe 0.0", "\ndump\n"})
    EXPECT_NE(recording.find(line), std::string::npos) << line << "\n" << err;

  const json ended = json::parse(read_text(dir / "final.json"), nullptr, false);
  ASSERT_FALSE(ended.is_discarded()) << err;
  EXPECT_EQ(ended["scene"], "level_screen") << "the back key left case 1";
  EXPECT_EQ(replay(dir / "rec.txt", dir), ended);

  // F9's recording, made while case 1 ran on the resized window, and its state.
  const json saved = json::parse(read_text(dir / "casebook-recording-1.json"), nullptr, false);
  ASSERT_FALSE(saved.is_discarded()) << out;
  EXPECT_EQ(saved["scene"], "level_1");
  EXPECT_LT(saved["frame"].get<int>(), ended["frame"].get<int>());
  EXPECT_EQ(replay(dir / "casebook-recording-1.txt", dir), saved);
}

}  // namespace
