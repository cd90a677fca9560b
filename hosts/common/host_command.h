// What a host asks of the game, whatever its platform events: touches in frame pixels, the
// back key, pause and resume, and the host's own commands (which the host handles itself).
#pragma once

namespace hosts {

struct HostCommand {
  enum class Kind {
    none,
    touch_began,
    touch_moved,
    touch_ended,
    touch_cancelled,
    back,
    pause,
    resume,
    // The host's own: the game never sees them.
    quit,
    screenshot,
    resized,
    recreate_context,
    save_recording,
  };
  Kind kind = Kind::none;
  int id = 0;          // touches: 0 for the mouse, 1 and up for fingers
  float x = 0, y = 0;  // touches: frame pixels, origin top left
};

// Delivers a command meant for the game to its entry point; false (and nothing done) for the
// host's own commands and for none.
bool dispatch(const HostCommand& command);

}  // namespace hosts
