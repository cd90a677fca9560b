// The memory an hour of recorded play takes: the session recorder fed an hour of frames at 60
// a second with real-looking jittered steps, a tap every two seconds and a drag of 20 moves
// every ten, on a 1024 x 768 surface. Prints the recorder's bytes in memory, per frame, and
// the size of the script it saves.
#include <cstdio>
#include <random>

#include "engine/director.h"
#include "hosts/common/session_recorder.h"

int main() {
  engine::View& view = engine::Director::shared_view();
  view.set_frame_size({1024, 768});
  view.set_design_resolution_exact_fit({1024, 768});

  hosts::SessionRecorder recorder;
  recorder.start(1024, 768);
  std::mt19937 rng(7);
  std::normal_distribution<double> step(1.0 / 60, 0.0008);
  std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
  using Kind = hosts::HostCommand::Kind;
  const long frames = 60L * 3600;
  long touch_lines = 0;
  for (long f = 0; f < frames; ++f) {
    recorder.frame(step(rng));
    if (f % 120 == 0) {  // a tap
      const float px = x(rng), py = y(rng);
      recorder.dispatch({Kind::touch_began, 0, px, py});
      recorder.dispatch({Kind::touch_ended, 0, px, py});
      touch_lines += 2;
    }
    const long in_drag = f % 600;
    if (in_drag >= 300 && in_drag < 322) {  // a drag: down, 20 moves, up, one a frame
      const Kind kind = in_drag == 300   ? Kind::touch_began
                        : in_drag == 321 ? Kind::touch_ended
                                         : Kind::touch_moved;
      recorder.dispatch({kind, 1, x(rng), y(rng)});
      ++touch_lines;
    }
  }
  const std::size_t bytes = recorder.memory_bytes();
  const std::size_t script = recorder.script().size();
  std::printf("an hour of play: %ld frames, %ld touch lines\n", recorder.frames(), touch_lines);
  std::printf("in memory: %.2f MB (%.2f bytes a frame, touches included)\n", bytes / 1e6,
              static_cast<double>(bytes) / static_cast<double>(frames));
  std::printf("saved script: %.2f MB\n", script / 1e6);
  return 0;
}
