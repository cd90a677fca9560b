// Pixels of a decoded or rendered SDL surface as tightly packed RGBA8, top row first.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

// Copies the surface's pixels out (converting them to RGBA8 where needed) and frees the
// surface; false, with the surface freed, when it is null or cannot be converted. With
// pixels null only the size is read.
bool take_rgba_pixels(SDL_Surface* surface, int& width, int& height,
                      std::vector<std::uint8_t>* pixels);

}  // namespace engine
