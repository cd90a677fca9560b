// Turns SDL events into what the host asks of the game: touches in frame pixels (drawable
// pixels, y down), the back key, pause and resume, and the host's own commands. Pure: it
// reads only the event and the sizes it was given, so it is tested without a window.
#pragma once

#include <SDL.h>

#include <map>

#include "hosts/common/host_command.h"

namespace desktop {

using HostCommand = hosts::HostCommand;

class InputMap {
 public:
  // The window's size in points and its drawable's size in pixels (they differ on high-DPI
  // screens); mouse positions come in points, fingers as fractions of the window.
  void set_sizes(int window_w, int window_h, int drawable_w, int drawable_h);

  // The command for one event; Kind::none for events the game does not see.
  HostCommand map(const SDL_Event& event);

  bool paused() const { return paused_; }

 private:
  // Pause or resume when that changes the state; nothing otherwise.
  HostCommand pause_to(bool paused);
  // The touch of a finger event; nothing for fingers not down or made from the mouse.
  HostCommand finger(HostCommand::Kind kind, const SDL_TouchFingerEvent& f);
  // The small id of an SDL finger, given on first sight; forget frees it for reuse.
  int finger_id(SDL_FingerID finger, bool forget);

  float points_to_pixels_x_ = 1, points_to_pixels_y_ = 1;
  int drawable_w_ = 1, drawable_h_ = 1;
  bool mouse_down_ = false;
  bool paused_ = false;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace desktop
