// The session recorder: what reached the game, in order, as a sim script that replays it frame
// for frame (every touch with its id and design point, the back key, pause and resume,
// surface changes, each frame's time step, progress flags set from outside). The whole session
// is kept in memory in a compact form (a frame costs four bytes); it may also be written to a
// file as it goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/output_file.h"
#include "hosts/common/host_command.h"

namespace hosts {

// A design point (origin bottom left) as frame pixels (origin top left) on the current view:
// what the sim hands the game for a script's point.
engine::Point design_to_frame(double x, double y);

// The largest surface side a recording names: what the sim takes. A larger surface is
// recorded halved (in both sides) until it fits, keeping its shape.
inline constexpr int kMaxRecordedSide = 4096;
struct SurfaceSize {
  int width, height;
};
SurfaceSize recorded_surface(int width, int height);

// The frame pixels on the current view for design point (x, y) such that the game reads the
// very design point it reads when a replay on a `recorded` surface hands it that point. Where
// no pixel here reads alike, (x, y) is moved by up to two steps of 1/100 onto one that does.
engine::Point touch_pixels(double& x, double& y, SurfaceSize recorded);

class SessionRecorder {
 public:
  // Starts the recording: the game's first surface, width x height pixels.
  void start(int width, int height);
  // Starts the recording and the game on its first surface (start, then the game's
  // surface_created).
  void start_game(int width, int height);
  // Also writes the recording to `path` as it goes (what was recorded so far first); false
  // with a message when the file cannot be written.
  bool write_to(const std::string& path, std::string& error);

  // Records a command meant for the game and delivers it (hosts::dispatch); false for the
  // host's own commands, which are neither recorded nor delivered. A touch's position is
  // first moved onto the recorded design point (to 1/100 of a unit), so a replay hands the
  // game the very same design point (and, on a surface recorded as it is, the same pixels).
  bool dispatch(HostCommand command);

  // Records one frame of a real time step and gives the step to run: `seconds` to whole
  // microseconds, the precision a recording keeps.
  double frame(double seconds);
  // Records fixed-step frames (hosts::run_fixed_steps), as the sim's wait.
  void wait(double seconds);
  // The surface created again; its size changed (same GL context): recorded and handed to the
  // game.
  void surface_created(int width, int height);
  void surface_changed(int width, int height);
  // A progress flag set from outside (recorded only: the host sets it).
  void flag(int case_number, int value);

  // The recording so far as a script ending with a dump line.
  std::string script() const;
  // Writes script() to `path`; false with a message when it cannot.
  bool save(const std::string& path, std::string& error) const;
  // Ends the file written to, with its dump line.
  void finish();

  // The bytes the recording holds in memory.
  std::size_t memory_bytes() const { return data_.capacity(); }
  long frames() const { return frames_; }

 private:
  void add_line(const std::string& line);
  std::string surface_line(const char* verb, int width, int height);
  // Writes to the file written to, if any; a failed write is told once and ends the writing.
  void put(const std::string& text);
  std::vector<std::uint8_t> data_;  // text lines, and frames as a marker and a varint
  SurfaceSize recorded_{0, 0};      // the surface the recording names
  long frames_ = 0;
  engine::OutputFile file_;
};

}  // namespace hosts
