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
  auto run = run_sim("flag 1 2\nflag 20 7\ndump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  auto flags = run.dumps[0]["flags"];
  EXPECT_EQ(flags[0], 2);
  EXPECT_EQ(flags[19], 7);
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
