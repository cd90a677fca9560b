// Reading the current frame back from GL and writing it as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The bound framebuffer's width x height pixels as RGBA8, top row first.
std::vector<std::uint8_t> read_frame(int width, int height);

// Writes RGBA8 pixels (top row first) as an opaque PNG; false with a reason in error.
bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& pixels, std::string& error);

// Reads the current frame and writes it as a PNG.
bool write_frame_png(const std::string& path, int width, int height, std::string& error);

}  // namespace engine
