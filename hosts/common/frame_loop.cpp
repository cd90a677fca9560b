/*
 * Plays a stretch of game time frame by frame, asking before each one whether the game still runs.
 */
#include "hosts/common/frame_loop.h"

#include <cmath>

#include "app/entry.h"
#include "engine/director.h"

namespace hosts {

// Half a second gives 30 frames; zero or negative time gives none.
long run_fixed_steps(double seconds, const std::function<void(double)>& frame) {
  const long frames = std::lround(seconds * 60);
  long run = 0;
  for (; run < frames && !casebook::has_ended(); ++run) {
    if (!engine::Director::get().animating()) break;
    if (frame)
      frame(kFixedStep);
    else
      casebook::frame_with_delta(kFixedStep);
  }
  return run;
}

}  // namespace hosts
