// Turns the page's events into what the host asks of the game, as the desktop host does:
// the left mouse button as touch 0 (moves only while it is down), fingers as touches 1 and
// up (the lowest id free when a finger lands), positions in canvas pixels with the origin at
// the top left; Escape and Backspace as the back key, F9 as saving the recording; the tab
// hidden, or a phone held the wrong way, as pause, and resume once neither holds. Pure: it
// reads only the event fields and the sizes it was given, so it is tested without a browser.
#pragma once

#include <map>
#include <string_view>

#include "hosts/common/host_command.h"

namespace web {

using HostCommand = hosts::HostCommand;

class InputMap {
 public:
  // The canvas's size in CSS pixels and in drawing-buffer pixels (they differ on high-DPI
  // screens); event positions come in CSS pixels relative to the canvas.
  void set_sizes(double css_w, double css_h, int pixel_w, int pixel_h);

  enum class MousePhase { down, move, up };
  // button: 0 left, 1 middle, 2 right (the DOM's numbering).
  HostCommand mouse(MousePhase phase, int button, double css_x, double css_y);

  enum class TouchPhase { start, move, end, cancel };
  // One changed touch of a touch event; identifier is the browser's.
  HostCommand touch(TouchPhase phase, long identifier, double css_x, double css_y);

  // A key press (the DOM's `key` value).
  HostCommand key_down(std::string_view key, bool repeat) const;

  // The page's visibility changed.
  HostCommand visibility(bool hidden);
  // Whether the device is held the wrong way (a phone in portrait), so the game waits.
  HostCommand orientation(bool wrong_way);

  bool paused() const { return hidden_ || turned_; }

 private:
  HostCommand at(HostCommand::Kind kind, int id, double css_x, double css_y) const;
  // Pause or resume when the reasons to wait change whether the game waits; nothing otherwise.
  HostCommand pause_while(bool hidden, bool turned);
  // The small id of a browser touch, given on first sight; forget frees it for reuse.
  int finger_id(long identifier, bool forget);

  double css_to_pixels_x_ = 1, css_to_pixels_y_ = 1;
  bool mouse_down_ = false;
  bool hidden_ = false, turned_ = false;
  std::map<long, int> fingers_;
};

}  // namespace web
