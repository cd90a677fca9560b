/*
 * Brings an SDL surface to one pixel format, reports its size and optionally copies its rows out,
 * using up the surface on every path.
 */
#include "engine/backends/sdl/rgba_pixels.h"

#include <SDL.h>

#include <cstring>

namespace engine {

bool take_rgba_pixels(SDL_Surface* surface, int& width, int& height,
                      std::vector<std::uint8_t>* pixels) {
  if (!surface) return false;
  SDL_Surface* rgba = surface;
  // On a little-endian machine this packed format lies in memory as the bytes R, G, B, A.
  if (surface->format->format != SDL_PIXELFORMAT_ABGR8888) {
    rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return false;
  }
  width = rgba->w;
  height = rgba->h;
  if (pixels) {
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
    pixels->resize(row_bytes * static_cast<std::size_t>(height));
    // Rows are copied singly because pitch may include padding: a width of 3 needs 12 bytes,
    // whatever the pitch.
    for (int row = 0; row < height; ++row)
      std::memcpy(pixels->data() + row_bytes * static_cast<std::size_t>(row),
                  static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch, row_bytes);
  }
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace engine
