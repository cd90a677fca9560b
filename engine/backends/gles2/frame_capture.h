// Reading the current frame back from GL and writing it as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The bound framebuffer's width x height pixels as RGBA8, top row first; x and y place the
// rectangle's bottom left corner (GL's pixel coordinates, left and bottom).
std::vector<std::uint8_t> read_frame(int width, int height, int left = 0, int bottom = 0);

// Writes RGBA8 pixels (top row first) as an opaque PNG; false with a reason in error.
bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& pixels, std::string& error);

// Reads the current frame (or its rectangle at x, y) and writes it as a PNG.
bool write_frame_png(const std::string& path, int width, int height, std::string& error, int x = 0,
                     int y = 0);

}  // namespace engine
