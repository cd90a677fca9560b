// The desktop's and the Android library's text backend: SDL2_ttf.
#include "engine/backends/sdl/sdl_ttf_face.h"

namespace engine {

std::unique_ptr<FontFace> open_font_face(const std::string& path, int size) {
  return SdlTtfFace::open(path, size);
}

}  // namespace engine
