// The casebook-assets program: exit codes and report lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pack_fixture.h"

extern char** environ;

namespace casebook::assets {
namespace {

struct Outcome {
  int exit_code = -1;
  std::string out;
};

// Runs the program with `args`, collecting its standard output.
Outcome run(std::vector<std::string> args) {
  args.insert(args.begin(), CASEBOOK_ASSETS_PROGRAM);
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
  char buf[4096];
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) r.out.append(buf, size_t(n));
  ::close(pipe_fds[0]);
  if (spawned != 0) return r;
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Cli, UsageErrorsExitWithTwo) {
  EXPECT_EQ(run({}).exit_code, 2);
  EXPECT_EQ(run({"check"}).exit_code, 2);
  EXPECT_EQ(run({"paint", "/tmp"}).exit_code, 2);
  EXPECT_EQ(run({"check", "/nonexistent/casebook-pack"}).exit_code, 2);
}

TEST(Cli, CheckExitsZeroOnlyWhenNothingFallsShort) {
  const Outcome good = run({"check", testing::generated_pack().string()});
  EXPECT_EQ(good.exit_code, 0);
  EXPECT_NE(good.out.find(": 0 shortfalls\n"), std::string::npos) << good.out;

  const auto dir = testing::copy_of_pack("cli_broken");
  std::filesystem::remove(dir / "lock.png");
  std::filesystem::remove(dir / "touch.mp3");
  const Outcome bad = run({"check", dir.string()});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.out.find("lock.png: missing (picture)\n"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("touch.mp3: missing (sound)\n"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find(": 2 shortfalls\n"), std::string::npos) << bad.out;
}

TEST(Cli, GenerateWritesAPackThatChecks) {
  const auto dir = testing::fresh_dir("cli_generated") / "nested" / "pack";
  EXPECT_EQ(run({"generate", dir.string()}).exit_code, 0);
  EXPECT_EQ(run({"check", dir.string()}).exit_code, 0);
}

}  // namespace
}  // namespace casebook::assets
