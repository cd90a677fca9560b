// The desktop game's outputs: --record and --dump refused before a window opens when they name
// one file or a named pipe, and the recording written as it goes telling a failed write once
// while the session goes on in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "hosts/common/session_recorder.h"

namespace {

namespace fs = std::filesystem;

// The game's status and output for these arguments, with no display at all.
std::pair<int, std::string> run_game(const std::string& args) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '" +
                              std::string(CASEBOOK_DESKTOP_PATH) + "' " + args + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  while (p && std::fgets(buffer, sizeof buffer, p)) out += buffer;
  const int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(DesktopOutputs, OneFileForBothOrANamedPipeIsRefusedBeforeTheGameStarts) {
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("casebook-outputs-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "kept.txt") << "an earlier recording";
  fs::create_symlink(dir / "kept.txt", dir / "link.txt");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const std::string d = dir.string();
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"--record " + d + "/kept.txt --dump " + d + "/kept.txt", "name one file: give two"},
      {"--record " + d + "/link.txt --dump " + d + "/kept.txt", "name one file: give two"},
      {"--record " + d + "/new.txt --dump " + d + "/./new.txt", "name one file: give two"},
      {"--record " + d + "/pipe", "--record: '" + d + "/pipe' is a named pipe or a socket"},
      {"--dump " + d + "/pipe", "--dump: '" + d + "/pipe' is a named pipe or a socket"},
  };
  for (const auto& c : cases) {
    const auto [status, out] = run_game(c.args);
    EXPECT_EQ(status, 2) << c.args << ": " << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.args << ": " << out;
  }
  std::ifstream kept(dir / "kept.txt");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "an earlier recording") << "nothing overwritten";
}

TEST(DesktopOutputs, AFailedRecordingWriteIsToldOnceAndTheSessionGoesOn) {
  hosts::SessionRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.write_to("/dev/full", error)) << error;
  ::testing::internal::CaptureStderr();
  recorder.start(800, 600);
  recorder.wait(1);
  recorder.flag(3, 2);
  recorder.finish();
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told,
            "casebook: cannot write \"/dev/full\": No space left on device: the recording stops "
            "being written there\n");
  EXPECT_EQ(recorder.script(), "start 800 600\nwait 1\nflag 3 2\ndump\n");

  EXPECT_FALSE(recorder.save("/dev/full", error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  const fs::path pipe =
      fs::path(::testing::TempDir()) / ("casebook-record-pipe-" + std::to_string(::getpid()));
  fs::remove(pipe);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  hosts::SessionRecorder other;
  EXPECT_FALSE(other.write_to(pipe.string(), error));
  EXPECT_NE(error.find("a named pipe with no reader"), std::string::npos) << error;
  fs::remove(pipe);
}

}  // namespace
