// The sim's command-line and script contract, which outside scripts rely on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/sim_runner.h"

namespace {

using simtest::run_sim;

struct Result {
  int status;
  std::string out;
};

Result shell(const std::string& args) {
  const std::string command = std::string(CASEBOOK_SIM_PATH) + " " + args + " 2>&1 </dev/null";
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int raw = pclose(p);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

TEST(SimCommandLine, HelpAndBadArguments) {
  const Result help = shell("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* word : {"usage:", "tap X Y", "wait S", "surface W H", "flag N V", "dump",
                           "shot FILE", "--assets DIR", "--size W H"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;

  struct Case {
    const char* args;
    const char* message;
  } cases[] = {{"--bogus", "unknown option"},
               {"/no/such/script.txt", "cannot read script"},
               {"--size 0 10", "--size needs two positive integers"},
               {"--size 800x 600", "--size needs two positive integers"},
               {"--size 800", "--size needs two positive integers"},
               {"--assets", "--assets needs a folder"},
               {"--assets /no/such/folder", "--assets: no folder '/no/such/folder'"},
               {"--assets /etc/hostname", "--assets: no folder"},
               {"--size 100000 100000", "--size needs two positive integers up to 4096"},
               {"a.txt b.txt", "more than one script"}};
  for (const auto& c : cases) {
    const Result r = shell(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
  }
}

TEST(SimScript, AMalformedLineStopsTheRunWithItsNumber) {
  const char* bad[] = {"tap 1",          "tap a b",    "wait",        "wait -1",
                       "flag 21 2",      "flag 1 1.5", "flag 1 1e10", "surface 0 5",
                       "surface 1e10 5", "jump 3",     "dump now",    "shot"};
  for (const char* line : bad) {
    auto run = run_sim(std::string("dump\n# a comment\n\n") + line + "\ndump\n");
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_EQ(run.dumps.size(), 1u) << "nothing after the bad line runs: " << line;
    EXPECT_NE(run.stderr_text.find("line 4"), std::string::npos) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(line), std::string::npos) << run.stderr_text;
  }
}

// Numbers out of their ranges end the run at once with the line and the reason: nothing of
// the line reaches the game.
TEST(SimScript, ALineOutOfRangeIsNamedWithWhyAndEndsTheRun) {
  struct Case {
    const char* line;
    const char* reason;
  } cases[] = {
      {"wait 1e17", "wait takes 0 to 3600 seconds"},
      {"wait 1e18", "wait takes 0 to 3600 seconds"},
      {"wait 3600.5", "wait takes 0 to 3600 seconds"},
      {"wait inf", "inf is not a finite number"},
      {"tap 1e300 -1e300", "tap takes points within 10000 of the origin"},
      {"move 5 -10001", "move takes points within 10000"},
      {"down nan 3", "nan is not a finite number"},
      {"surface 100000 100000", "surface takes 1 to 4096 pixels a side"},
      {"surface 4097 10", "surface takes 1 to 4096 pixels a side"},
      {"flag 1 999", "flag takes the values 1 (not solved) or 2 (solved)"},
      {"flag 1 0", "flag takes the values 1"},
      {"flag 0 2", "flag takes cases 1 to 20"},
      {"tap 1", "tap takes 2 numbers"},
      {"jump 3", "no such command"},
  };
  for (const auto& c : cases) {
    auto run = run_sim(std::string("dump\n") + c.line + "\ndump\n");
    EXPECT_EQ(run.status, 2) << c.line;
    EXPECT_EQ(run.dumps.size(), 1u) << c.line;
    EXPECT_NE(run.stderr_text.find(std::string("line 2: cannot run '") + c.line + "': " + c.reason),
              std::string::npos)
        << run.stderr_text;
  }
  // The largest values still run (the wait while paused, where no frame runs).
  auto largest =
      run_sim("pause\nwait 3600\nresume\ntap 10000 -10000\nsurface 4096 1\nflag 20 1\ndump\n");
  EXPECT_EQ(largest.status, 0) << largest.stderr_text;
  EXPECT_EQ(largest.dumps.size(), 1u);
}

TEST(SimScript, ARejectedLongLineIsCutToAReadableLength) {
  const std::string line = "tap " + std::string(5000, '9') + " 1";
  auto run = run_sim(line + "\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.stderr_text.find("line 1: cannot run 'tap 999"), std::string::npos);
  EXPECT_NE(run.stderr_text.find("...': "), std::string::npos) << run.stderr_text;
  EXPECT_LT(run.stderr_text.size(), 300u) << run.stderr_text;
}

TEST(SimScript, WaitRunsWholeFramesAndDumpsTakeTheirEvents) {
  auto run = run_sim("wait 0.01\ndump\nwait 0.5\ndump\ntap 5 5\ndump\ndump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.dumps[0]["frame"], 1);
  EXPECT_EQ(run.dumps[1]["frame"], 31);
  EXPECT_NEAR(run.dumps[1]["time"].get<double>(), 31.0 / 60, 1e-6);
  EXPECT_FALSE(run.dumps[0]["events"].empty()) << "start-up events";
  EXPECT_TRUE(run.dumps[1]["events"].empty());
  ASSERT_EQ(run.dumps[2]["events"].size(), 1u);
  EXPECT_EQ(run.dumps[2]["events"][0]["t"], run.dumps[2]["time"]);
  EXPECT_TRUE(run.dumps[3]["events"].empty());
}

TEST(SimScript, FlagsSetProgressForTheDump) {
  auto run = run_sim("flag 1 2\nflag 20 2\nflag 20 1\nflag 7 2\ndump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  auto flags = run.dumps[0]["flags"];
  EXPECT_EQ(flags[0], 2);
  EXPECT_EQ(flags[19], 1);
  EXPECT_EQ(flags[6], 2);
  EXPECT_EQ(flags[1], 1);
}

TEST(SimScript, EveryNodeHasTheDumpFields) {
  auto run = run_sim("dump\n");
  ASSERT_EQ(run.status, 0);
  for (const auto& n : run.dumps[0]["nodes"])
    for (const char* key : {"name", "kind", "x", "y", "box", "scale", "rotation", "opacity",
                            "visible", "z", "actions"})
      EXPECT_TRUE(n.contains(key)) << key;
}

}  // namespace
