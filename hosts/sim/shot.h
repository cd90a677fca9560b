// Screenshots for the sim's `shot` command.
#pragma once

#include <string>

namespace sim {

// Prepares drawing for a frame of width x height pixels (called on every new surface);
// false when no renderer can be made.
bool prepare_shots(int width, int height, std::string& error);

// The surface changes to width x height pixels and keeps its context (and the renderer's GL
// objects); false when the new size cannot be had.
bool resize_shots(int width, int height, std::string& error);

// Writes the current frame as PNG; false with a message when that cannot be done.
bool write_shot(const std::string& path, std::string& error);

}  // namespace sim
