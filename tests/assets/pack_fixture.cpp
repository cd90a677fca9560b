// The shared generated pack and scratch folders of the asset tests.
#include "pack_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "assets/generate.h"

// Gives the asset tests one pack, generated on first use, directories of their own beside it, and
// a way to run a program and measure it. Everything on disk sits under a single folder named after
// the process id, so the pack, its copies and the fresh directories go together when the process
// ends. A test that wants to damage a pack takes a copy, because the generated one is shared by
// the whole process.
extern char** environ;

namespace casebook::assets::testing {
namespace fs = std::filesystem;

namespace {

// A scratch folder per test process, removed when the process ends.
struct Scratch {
  fs::path root;
  Scratch() {
    root = fs::temp_directory_path() / ("casebook-assets-tests-" + std::to_string(::getpid()));
    // Process ids come round again, so a folder left by an earlier process is cleared before use.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~Scratch() {
    std::error_code ec;
    // The error_code form does not throw when a removal fails; an exception leaving this
    // destructor would end the process.
    fs::remove_all(root, ec);
  }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

}  // namespace

const fs::path& generated_pack() {
  static const fs::path dir = [] {
    fs::path d = scratch().root / "pack";
    generate_pack(d);
    return d;
  }();
  return dir;
}

fs::path fresh_dir(const std::string& name) {
  // The name must not be "pack": that would delete the shared pack, which the static in
  // generated_pack() would not build again.
  fs::path d = scratch().root / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

fs::path copy_of_pack(const std::string& name) {
  const fs::path d = fresh_dir(name);
  fs::copy(generated_pack(), d, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  return d;
}

Image read_picture(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  auto img = decode_png(bytes);
  EXPECT_TRUE(img.has_value()) << file;
  return img.value_or(Image(1, 1));
}

void write_picture(const fs::path& file, const Image& img) {
  write_file(file, encode_png(img));
}

std::vector<std::string> lines(const std::vector<Shortfall>& shortfalls) {
  std::vector<std::string> out;
  for (const auto& s : shortfalls) out.push_back(s.file + ": " + s.rule);
  return out;
}

Outcome run_program(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipe_fds[2];
  EXPECT_EQ(::pipe(pipe_fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  Outcome r;
  // The child's own peak (VmHWM), sampled from /proc while it runs: its rusage would count the
  // memory of this process, which it shared until it ran the program.
  std::atomic<bool> exited{false};
  std::thread watch([&] {
    const std::string status_file = "/proc/" + std::to_string(pid) + "/status";
    while (spawned == 0 && !exited) {
      std::ifstream in(status_file);
      // The label is six characters long, and stol skips the blanks and stops at the unit, so
      // "VmHWM:   5120 kB" gives 5120.
      for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
          r.peak_kb = std::max(r.peak_kb, std::stol(line.substr(6)));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  char buf[4096];
  // The read ends only when no write end is open, which is why this process closed its own first.
  // Draining before the wait keeps a child with much output from blocking on a full pipe.
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) r.out.append(buf, size_t(n));
  ::close(pipe_fds[0]);
  if (spawned == 0) {
    // WNOWAIT leaves the ended child as a zombie, so its pid cannot pass to another process while
    // the watcher still reads /proc; it is reaped only after the join.
    siginfo_t info{};
    ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT);  // exited, not yet reaped
  }
  exited = true;
  watch.join();
  if (spawned != 0) return r;
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace casebook::assets::testing
