// The fixed-step frame loop of the deterministic hosts (the sim's wait, the held page's
// advance): frames of exactly 1/60 s.
#pragma once

#include <functional>

namespace hosts {

inline constexpr double kFixedStep = 1.0 / 60;

// Runs `seconds` of game time as lround(seconds * 60) frames of kFixedStep, stopping early
// once the game ends or its frame loop stops (paused); each frame through `frame` (the game's
// own frame when empty). Returns the frames run.
long run_fixed_steps(double seconds, const std::function<void(double)>& frame = {});

}  // namespace hosts
