// The game's 4:3 picture on a surface of any shape: the largest 4:3 rectangle that fits,
// centred, with bars around it; and touches on the surface carried into that rectangle.
// Pure arithmetic, shared by the hosts that own their window (desktop, web).
#pragma once

#include <set>

#include "hosts/common/host_command.h"

namespace hostcommon {

// A rectangle in surface pixels, origin top left.
struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelBox&) const = default;
};

class Letterbox {
 public:
  // The surface's size in pixels; stretch gives the picture the whole surface whatever its
  // shape. Sizes below one pixel count as one.
  void fit(int surface_w, int surface_h, bool stretch = false);

  // Where the picture goes (its size is the surface the game is told about).
  const PixelBox& picture() const { return picture_; }
  int surface_w() const { return surface_w_; }
  int surface_h() const { return surface_h_; }
  // The picture's bottom edge counted from the surface's bottom, for glViewport.
  int gl_y() const { return surface_h_ - picture_.y - picture_.h; }
  // Whether bars show: the picture leaves part of the surface uncovered.
  bool has_bars() const { return picture_.w != surface_w_ || picture_.h != surface_h_; }

  // Whether a surface point lies on the picture (edges included).
  bool on_picture(float x, float y) const;
  // A surface point in picture pixels, moved onto the picture's nearest edge when outside.
  void to_picture(float& x, float& y) const;

 private:
  int surface_w_ = 1, surface_h_ = 1;
  PixelBox picture_{0, 0, 1, 1};
};

// Touches through the letterbox: a touch that lands on the picture is the game's until it
// ends (moves over the bars are held at the picture's edge); one that lands on a bar goes
// nowhere, nor do its moves and its end.
class TouchGate {
 public:
  enum class Phase { began, moved, ended };
  // False when the event goes nowhere; else x and y (surface pixels) become picture pixels.
  bool pass(Phase phase, int id, float& x, float& y, const Letterbox& box);
  // The same for a host command: its touch carried onto the picture; other commands pass.
  bool pass(hosts::HostCommand& c, const Letterbox& box);
  // Forgets every touch (the surface went away).
  void clear() { held_.clear(); }

 private:
  std::set<int> held_;  // touches down on the picture
};

}  // namespace hostcommon
