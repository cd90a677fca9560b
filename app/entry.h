// The library's native entry points: what a host (the Java activity's renderer, the desktop
// window, the sim) calls. All of them run on the host's GL renderer thread.
#pragma once

#include <string>
#include <vector>

namespace casebook {

// The surface-init entry: the host's GL surface was created with this size in pixels.
// The first call starts the game; later calls only restore the engine's GL resources.
void surface_created(int width, int height);

// The surface kept its GL context but changed size (rotation, a resized window): the design
// space is stretched over the new frame and touches map onto it.
void surface_changed(int width, int height);

// Touch phases. Each call delivers one set of touches: ids and positions in frame pixels,
// origin at the top left, y downwards.
void touches_began(int count, const int ids[], const float xs[], const float ys[]);
void touches_moved(int count, const int ids[], const float xs[], const float ys[]);
void touches_ended(int count, const int ids[], const float xs[], const float ys[]);
void touches_cancelled(int count, const int ids[], const float xs[], const float ys[]);

// The Android back key (Escape on the desktop).
void back_key();

// The host activity goes to the background / comes back.
void pause();
void resume();

// One frame of the frame loop; the elapsed time is measured on the engine's clock.
void frame();

// One frame with an exact elapsed time in seconds (deterministic hosts such as the sim).
void frame_with_delta(double seconds);

// True once the director has ended the game; the host should then close.
bool has_ended();

// The load groups (app/load_groups.h) whose files the running screen's inputs can lead to:
// a host that fetches the pack in parts holds an input back until they are in.
std::vector<std::string> load_groups_for_input();

}  // namespace casebook
