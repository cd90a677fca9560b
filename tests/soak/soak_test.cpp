// The soak's short form (a few seeds, each entering its own case) as tests, and its long
// form from the command line:
//   soak-tests --seeds FIRST-LAST [--steps N] [--jobs J] [--minutes M] [--keep DIR]
#include "tests/soak/soak.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kShortSteps = 300;

// Both the tests and the long form build their plans here. The first case follows from the seed
// and stays within 1 to 20, so it is never the 0 that leaves it to chance: seed 0 enters case 1,
// seed 19 case 20, and seed 27 gives 27 % 20 + 1 = 8.
soak::RunPlan plan_for(std::uint64_t seed, int steps, const std::string& temp_dir) {
  soak::RunPlan plan;
  plan.seed = seed;
  plan.steps = steps;
  plan.first_case = static_cast<int>(seed % 20) + 1;
  plan.shots = CASEBOOK_SOAK_SHOTS;
  plan.temp_dir = temp_dir;
  return plan;
}

// The test temp folder without trailing slashes, ready for a slash and a file name to be added.
// The size check keeps a bare "/" from becoming empty.
std::string temp_dir() {
  std::string dir = ::testing::TempDir();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

class Soak : public ::testing::TestWithParam<int> {};

// Seed k enters case k + 1 from its card, then plays at random; every invariant holds
// after every step.
TEST_P(Soak, RandomPlayKeepsEveryInvariant) {
  const soak::RunPlan plan =
      plan_for(static_cast<std::uint64_t>(GetParam()), kShortSteps, temp_dir());
  const soak::RunResult r = soak::run(CASEBOOK_SIM_PATH, plan);
  ASSERT_TRUE(r.ok) << soak::report(plan, r);
  // A run could keep the invariants without getting anywhere, so this also asks that the planned
  // case was really entered.
  EXPECT_GE(r.coverage.entered[plan.first_case], 1);
}

// Range leaves out its end, so the seeds are 0 to 19 and cases 1 to 20 each come first once.
INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Range(0, 20));

// The same seed gives the same script, so a printed seed is as good as its script.
TEST(SoakScript, SameSeedSameScript) {
  // Seed 7 enters case 8, and so does seed 27 below: with the first case equal, a difference
  // between the scripts comes from the seed alone.
  const soak::RunPlan plan = plan_for(7, 60, temp_dir());
  const soak::RunResult a = soak::run(CASEBOOK_SIM_PATH, plan);
  const soak::RunResult b = soak::run(CASEBOOK_SIM_PATH, plan);
  ASSERT_TRUE(a.ok) << soak::report(plan, a);
  EXPECT_EQ(a.script, b.script);
  soak::RunPlan other = plan;
  other.seed = 27;  // the same first case, another seed
  EXPECT_NE(soak::run(CASEBOOK_SIM_PATH, other).script, a.script);
}

using nlohmann::json;

// A small dump of case 1's scene: two sprites, all flags 1.
json base_dump() {
  // The box is centred on the position: (428 + 506) / 2 = 467 and (54 + 132) / 2 = 93.
  json node = {{"name", "clue_sprite_1"},    {"kind", "sprite"}, {"x", 467.0},    {"y", 93.0},
               {"box", {428, 54, 506, 132}}, {"scale", {1, 1}},  {"rotation", 0}, {"opacity", 255}};
  json other = node;
  other["name"] = "level_button";
  return {{"time", 1.0},
          {"frame", 60},
          {"scene", "level_1"},
          {"running", true},
          {"ended", false},
          {"nodes", {node, other}},
          {"flags", std::vector<int>(20, 1)},
          {"events", json::array()}};
}

// A one-line dump with flag 4 at 3.
std::string bad_dump_text() {
  json d = base_dump();
  d["flags"][3] = 3;
  return d.dump();
}

// A run that breaks an invariant, or whose sim dies, names its seed and step, keeps the
// sim's error output and prints the script that led there, ready to replay.
TEST(SoakScript, AFailingRunPrintsItsSeedAndScript) {
  struct Case {
    std::string sim;  // a stand-in for the sim, as a shell script
    std::vector<std::string> report;
  };
  // The first script answers the opening dump with a bad flag, so the run fails at step 0; its cat
  // goes on reading, which keeps the process alive until its input closes. The second gives one
  // good dump and exits with 3, so the failure shows at step 1, after a tap and a wait have joined
  // the script. The JSON can sit in single quotes because the dump holds none.
  const Case cases[] = {
      {"read line\necho 'a warning' >&2\necho '" + bad_dump_text() + "'\ncat >/dev/null\n",
       {"step 0: flag 4 is 3", "a warning", "FILE) ---\ndump\n--- end of script"}},
      {"read line\necho '" + base_dump().dump() + "'\necho 'a crash' >&2\nexit 3\n",
       {"step 1: the sim stopped with status 3", "a crash",
        "FILE) ---\ndump\ntap 696.000 323.000\nwait 0.1000\ndump\n--- end of script"}},
  };
  // The process id keeps test processes that run at the same time from overwriting one another's
  // script.
  const std::string fake = temp_dir() + "/soak-fake-sim-" + std::to_string(getpid()) + ".sh";
  for (const Case& c : cases) {
    {
      // The inner block closes the stream, so the script is complete on disk before it is made
      // executable and run.
      std::ofstream out(fake);
      out << "#!/bin/sh\n" << c.sim;
    }
    ASSERT_EQ(chmod(fake.c_str(), 0700), 0);
    const soak::RunPlan plan = plan_for(3, 10, temp_dir());
    const soak::RunResult r = soak::run(fake, plan);
    EXPECT_FALSE(r.ok);
    const std::string text = soak::report(plan, r);
    EXPECT_NE(text.find("soak seed 3 (10 steps, first case 4)"), std::string::npos) << text;
    for (const std::string& part : c.report)
      EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
  }
  std::remove(fake.c_str());
}

// The input of a step that wrote v to case n's flag; n counts from 1, while a dump's flags array
// counts from 0.
soak::StepInput flag_line(int n, int v) {
  soak::StepInput input;
  input.flags[n] = v;
  return input;
}

soak::StepInput touch_end(double x, double y) {
  soak::StepInput input;
  input.touch_ends.push_back({x, y});
  return input;
}

json touch_log(const char* text) {
  return {{"kind", "log"}, {"text", text}};
}

// Each invariant, broken once, is caught; the changes the game may make pass.
TEST(SoakChecks, EachBrokenInvariantIsCaught) {
  // Each row edits one copy of the base dump, which is then checked as the step after an unedited
  // copy. `holds` tells whether the check should accept the pair.
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    soak::StepInput input;
    bool paused;
    bool holds;
  };
  // Null stands for NaN and infinity because JSON has no form for them and the library writes them
  // as null. The flag of 3 comes with a line that wrote 2 to the same case: having a flag line
  // does not excuse another value.
  const Case cases[] = {
      {"nothing changed", [](json&) {}, {}, false, true},
      {"a NaN position", [](json& d) { d["nodes"][0]["x"] = nullptr; }, {}, false, false},
      {"a runaway box", [](json& d) { d["nodes"][1]["box"][2] = 1e300; }, {}, false, false},
      {"an infinite scale", [](json& d) { d["nodes"][0]["scale"][1] = nullptr; }, {}, false, false},
      {"an unknown scene", [](json& d) { d["scene"] = "level_21"; }, {}, false, false},
      {"the game ended", [](json& d) { d["ended"] = true; }, {}, false, false},
      {"running while paused", [](json&) {}, {}, true, false},
      {"the clock went back", [](json& d) { d["frame"] = 59; }, {}, false, false},
      {"a flag of 3", [](json& d) { d["flags"][4] = 3; }, flag_line(5, 2), false, false},
      {"case 1 solved in its scene", [](json& d) { d["flags"][0] = 2; }, {}, false, true},
      {"case 2's flag set in case 1", [](json& d) { d["flags"][1] = 2; }, {}, false, false},
      {"case 2's flag by the script", [](json& d) { d["flags"][1] = 2; }, flag_line(2, 2), false,
       true},
      {"a flag line not taking", [](json&) {}, flag_line(2, 2), false, false},
      {"a touch ended and logged",
       [](json& d) { d["events"].push_back(touch_log("x=1.500000,y=2.000000")); },
       touch_end(1.5, 2), false, true},
      {"a touch ended, not logged", [](json&) {}, touch_end(1.5, 2), false, false},
      {"a touch logged elsewhere",
       [](json& d) { d["events"].push_back(touch_log("x=1.500000,y=3.000000")); },
       touch_end(1.5, 2), false, false},
      {"a touch logged twice",
       [](json& d) {
         // One touch ended but two logs name its point: the logs must match the touches in number
         // as well as in place.
         d["events"].push_back(touch_log("x=1.500000,y=2.000000"));
         d["events"].push_back(touch_log("x=1.500000,y=2.000000"));
       },
       touch_end(1.5, 2), false, false},
      {"a sprite added", [](json& d) { d["nodes"].push_back(d["nodes"][0]); }, {}, false, false},
      {"a sprite removed", [](json& d) { d["nodes"].erase(1); }, {}, false, false},
      {"an effect added",
       [](json& d) {
         json effect = d["nodes"][0];
         effect["name"] = "found_effect";
         effect["kind"] = "particles";
         d["nodes"].push_back(effect);
       },
       {},
       false,
       true},
      {"too many effects",
       [](json& d) {
         json effect = d["nodes"][0];
         effect["kind"] = "particles";
         // With the two sprites this makes 402 nodes. Particle effects may be added within a
         // scene, so it is the bound on the count that has to catch them.
         for (int i = 0; i < 400; ++i) d["nodes"].push_back(effect);
       },
       {},
       false,
       false},
      {"a new scene with other sprites",
       [](json& d) {
         d["scene"] = "level_screen";
         // Accepted because the scene changes in the same step; a sprite removed within level_1
         // fails in a row above.
         d["nodes"].erase(0);
         d["events"].push_back({{"kind", "scene"}, {"name", "level_screen"}});
       },
       {},
       false,
       true},
  };
  for (const Case& c : cases) {
    json prev = base_dump(), cur = base_dump();
    c.change(cur);
    soak::Coverage cov;
    const auto bad = soak::check(&prev, cur, c.input, c.paused, cov);
    EXPECT_EQ(!bad.has_value(), c.holds) << c.what << ": " << bad.value_or("holds");
  }

  // A case's flag goes back from 2 to 1 only with its time-out.
  json solved = base_dump();
  solved["flags"][0] = 2;
  json lost = base_dump();
  soak::Coverage cov;
  EXPECT_TRUE(soak::check(&solved, lost, {}, false, cov).has_value());
  // The same pair passes once the time-out line is in the dump. Both calls share the coverage, so
  // the count of 1 also shows that the refused call added no time-out.
  lost["events"].push_back({{"kind", "log"}, {"text", "game over"}});
  EXPECT_FALSE(soak::check(&solved, lost, {}, false, cov).has_value());
  EXPECT_EQ(cov.timeouts, 1);
}

// ---------------------------------------------------------------------------------------
// The long form.

struct LongForm {
  std::uint64_t first = 0, last = 0;
  int steps = 2000;
  int jobs = 1;
  double minutes = 0;  // when above 0, no new seed starts after that long
  std::string keep;    // a folder for every run's script
};

// Returns false for an unknown option, a missing value or a number out of range. Only --seeds sets
// `wanted`, so the other options without it still lead to the gtest run.
bool parse_long_form(int argc, char** argv, LongForm& form, bool& wanted) {
  wanted = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as a whole number of 0 or more, moving i past it through the
    // capture. strtoll leaves `end` at the first character it cannot use, so "12x" is refused. An
    // empty text reads as 0, which the callers' v < 1 turns away.
    auto value = [&](long long& out) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      out = std::strtoll(argv[++i], &end, 10);
      return *end == '\0' && out >= 0;
    };
    long long v = 0;
    if (arg == "--seeds") {
      wanted = true;
      if (i + 1 >= argc) return false;
      const std::string range = argv[++i];
      const auto dash = range.find('-');
      char* end = nullptr;
      // "5-9" gives first 5, as parsing stops at the dash, and last 9; "7" gives 7 for both. A
      // range that runs backwards, such as "9-5", is refused below.
      form.first = std::strtoull(range.c_str(), &end, 10);
      form.last = dash == std::string::npos ? form.first
                                            : std::strtoull(range.c_str() + dash + 1, &end, 10);
      if (*end != '\0' || form.last < form.first) return false;
    } else if (arg == "--steps") {
      if (!value(v) || v < 1) return false;
      form.steps = static_cast<int>(v);
    } else if (arg == "--minutes") {
      if (!value(v) || v < 1) return false;
      form.minutes = static_cast<double>(v);
    } else if (arg == "--keep") {
      if (i + 1 >= argc) return false;
      form.keep = argv[++i];
    } else if (arg == "--jobs") {
      if (!value(v) || v < 1) return false;
      form.jobs = static_cast<int>(v);
    } else {
      return false;
    }
  }
  return true;
}

// Plays the seeds on form.jobs threads and prints the totals. The workers draw seeds from one
// atomic counter and merge their results under one mutex. The return value is the exit status: 0
// when no run failed, else 1.
int run_long_form(const LongForm& form) {
  const auto started = std::chrono::steady_clock::now();
  std::atomic<std::uint64_t> next{form.first};
  std::mutex lock;
  soak::Coverage total;
  long seeds = 0, endings = 0;
  std::uint64_t highest = form.first;
  std::vector<std::uint64_t> failures;
  auto worker = [&] {
    for (std::uint64_t seed; (seed = next++) <= form.last;) {
      const double spent =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      // The limit is looked at before a run starts, so runs already under way finish and the total
      // time can pass it.
      if (form.minutes > 0 && spent > form.minutes * 60) break;
      const soak::RunPlan plan = plan_for(seed, form.steps, "/tmp");
      const soak::RunResult r = soak::run(CASEBOOK_SIM_PATH, plan);
      if (!form.keep.empty()) {
        const std::string path = form.keep + "/seed-" + std::to_string(seed) + ".sim";
        if (FILE* f = std::fopen(path.c_str(), "w")) {
          std::fputs(r.script.c_str(), f);
          std::fclose(f);
        }
      }
      // Held to the end of the loop body: it guards the totals and the failure list, and keeps one
      // run's report from mixing with another's on stdout.
      std::lock_guard<std::mutex> hold(lock);
      total.add(r.coverage);
      ++seeds;
      // A later seed can finish before an earlier one, so the highest is found by comparison.
      highest = std::max(highest, seed);
      if (r.coverage.ended) ++endings;
      if (!r.ok) {
        failures.push_back(seed);
        std::fputs(soak::report(plan, r).c_str(), stdout);
        // The failing script as a file, replayed as a player's recording is.
        const std::string path = (form.keep.empty() ? std::string("/tmp") : form.keep) +
                                 "/soak-failure-seed-" + std::to_string(seed) + ".sim";
        if (FILE* f = std::fopen(path.c_str(), "w")) {
          std::fputs(r.script.c_str(), f);
          std::fclose(f);
          std::printf("soak: seed %llu's script is %s: casebook-sim %s replays it\n",
                      static_cast<unsigned long long>(seed), path.c_str(), path.c_str());
        }
      }
      if (seeds % 50 == 0)
        std::printf("soak: %ld seeds, %ld steps, %ld frames, %zu failing\n", seeds, total.steps,
                    total.frames, failures.size());
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < form.jobs; ++j) threads.emplace_back(worker);
  // The workers hold references to this function's locals, so they must end before it returns.
  // After the joins the totals are read without the lock.
  for (auto& t : threads) t.join();

  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("soak: seeds %llu-%llu, %d steps each, %d jobs, %.0f s\n",
              static_cast<unsigned long long>(form.first), static_cast<unsigned long long>(highest),
              form.steps, form.jobs, secs);
  // Counts 60 frames to the second, so 216000 frames print as 1.0 hours.
  std::printf("  %ld seeds, %ld steps, %ld frames (%.1f hours of play)\n", seeds, total.steps,
              total.frames, total.frames / 60.0 / 3600.0);
  std::printf("  title entered %d times, case select %d times, %ld runs ended on the title\n",
              total.title_entries, total.select_entries, endings);
  std::printf("  case  entered  solved\n");
  for (int n = 1; n <= 20; ++n)
    std::printf("  %4d  %7d  %6d\n", n, total.entered[n], total.solved[n]);
  std::printf("  %d time-outs, %d failed banners\n", total.timeouts, total.failed_banners);
  std::printf("  %zu failing seeds", failures.size());
  for (std::uint64_t s : failures) std::printf(" %llu", static_cast<unsigned long long>(s));
  std::printf("\n");
  return failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A sim that dies shows as a failed write and an end of its output, not as SIGPIPE here.
  std::signal(SIGPIPE, SIG_IGN);
  // The sanitizers' settings of the test script, when the soak is run by hand.
  setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);
  // Set before a sim starts, so that the child processes inherit it. The last argument, 0, leaves
  // a value already in the environment as it is.
  setenv("LSAN_OPTIONS", "suppressions=" CASEBOOK_LSAN_SUPPRESSIONS ":print_suppressions=0", 0);
  ::testing::InitGoogleTest(&argc, argv);
  LongForm form;
  bool wanted = false;
  // gtest has already taken its own options out of argv; without that, --gtest_filter would be
  // refused here as unknown.
  if (!parse_long_form(argc, argv, form, wanted)) {
    std::fprintf(stderr,
                 "usage: soak-tests [gtest options]\n"
                 "       soak-tests --seeds FIRST[-LAST] [--steps N] [--jobs J] [--minutes M] "
                 "[--keep DIR]\n");
    return 2;
  }
  if (wanted) return run_long_form(form);
  return RUN_ALL_TESTS();
}
