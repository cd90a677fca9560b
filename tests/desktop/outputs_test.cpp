// The desktop game's outputs: --record and --dump refused before a window opens when they name
// one file or a named pipe, and the recording written as it goes telling a failed write once
// while the session goes on in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/director.h"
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

namespace {

// A surface larger than a script may name is recorded halved until it fits; a touch on it is
// handed to the game at the pixels whose design point is bit for bit the replay's (for a few
// points of a surface of odd sides no pixel near is).
TEST(RecordedSurface, LargeSurfacesAreRecordedSmallerAndTouchesReadTheSameDesignPoint) {
  struct Size {
    int w, h, rw, rh;
  } sizes[] = {{1024, 768, 1024, 768},   {4096, 4096, 4096, 4096},   {4097, 3000, 2049, 1500},
               {7680, 4320, 3840, 2160}, {20000, 15000, 2500, 1875}, {32767, 1, 4096, 1},
               {5461, 4096, 2731, 2048}};
  engine::View& view = engine::Director::shared_view();
  const engine::Size kept = view.frame_size();
  view.set_design_resolution_exact_fit({1024, 768});
  for (const auto& s : sizes) {
    const hosts::SurfaceSize r = hosts::recorded_surface(s.w, s.h);
    EXPECT_EQ(r.width, s.rw) << s.w << " x " << s.h;
    EXPECT_EQ(r.height, s.rh) << s.w << " x " << s.h;
    hosts::SessionRecorder recorder;
    recorder.start(s.w, s.h);
    EXPECT_EQ(recorder.script(),
              "start " + std::to_string(s.rw) + " " + std::to_string(s.rh) + "\ndump\n");
    int differ = 0;
    for (int i = 0; i < 4000; ++i) {
      double x = std::round(i * 25.61) / 100, y = std::round(i * 19.23) / 100;
      const double asked_x = x, asked_y = y;
      view.set_frame_size({float(s.w), float(s.h)});
      const engine::Point live = view.frame_to_view(hosts::touch_pixels(x, y, r));
      EXPECT_LE(std::abs(x - asked_x) + std::abs(y - asked_y), 0.041) << "moved by at most 2/100";
      // The replay: the sim hands the game the point on the recorded surface.
      view.set_frame_size({float(r.width), float(r.height)});
      const engine::Point replay = view.frame_to_view(hosts::design_to_frame(x, y));
      if (live.x != replay.x || live.y != replay.y) ++differ;
    }
    // Halved exactly, every point reads alike; otherwise a few cannot, in any pixel near.
    const bool exact = s.w % s.rw == 0 && s.h % s.rh == 0;
    EXPECT_LE(differ, exact ? 0 : 60) << s.w << " x " << s.h;
  }
  view.set_frame_size(kept);
}

}  // namespace
