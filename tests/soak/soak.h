// The soak: seeded random play through the sim, with the game's invariants checked after
// every step.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace soak {

// What one run asks for.
struct RunPlan {
  std::uint64_t seed = 0;
  int steps = 300;
  // The case the run enters first (1..20), straight from the title; 0 leaves it to chance.
  int first_case = 0;
  // Whether `shot` lines may be drawn (the sim has its offscreen renderer).
  bool shots = false;
  // Where shots go and the sim's error output is kept.
  std::string temp_dir = "/tmp";
};

// What a run covered.
struct Coverage {
  long steps = 0;
  long frames = 0;
  std::array<int, 21> entered{};  // scene entries of case n (index 0 unused)
  std::array<int, 21> solved{};   // flag n written 2 by its own case
  int timeouts = 0;               // "game over" lines
  int failed_banners = 0;         // steps after which a failed banner came into view
  int title_entries = 0;
  int select_entries = 0;
  bool ended = false;  // the run ended the game with the back key on the title

  void add(const Coverage& other);
};

// The outcome of one run: ok, or the first broken invariant with the script that shows it.
struct RunResult {
  bool ok = true;
  std::string failure;  // what went wrong, at which step
  std::string script;   // every line sent to the sim, replayable as it stands
  std::string sim_stderr;
  Coverage coverage;
};

// What a step handed the game: its flag lines (case -> the last value written) and the
// design points where its touches ended, in order.
struct StepInput {
  std::map<int, int> flags;
  std::vector<std::array<double, 2>> touch_ends;
};

// Checks a dump on its own and against the one before (null for the first): the scene a
// known screen, the game not ended, the frame loop running unless paused, node numbers
// finite and their count bounded, nodes neither removed nor added within one scene but for
// particle effects, every ended touch logged at its point, flags 1 or 2 and changed only by
// the step's own flag lines or while their case runs, back to 1 only on a time-out. Counts what the
// dump covered into `cov`; nullopt when all holds, else what broke.
std::optional<std::string> check(const nlohmann::json* prev, const nlohmann::json& cur,
                                 const StepInput& input, bool paused, Coverage& cov);

// Plays one seeded run through the sim at sim_path. The same plan gives the same script.
RunResult run(const std::string& sim_path, const RunPlan& plan);

// The failure report: seed, failure, the sim's error output and the script to replay.
std::string report(const RunPlan& plan, const RunResult& result);

}  // namespace soak
