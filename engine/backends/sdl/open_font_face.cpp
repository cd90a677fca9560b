// The text backend on SDL2_ttf: the desktop's, the sim's and the Android library's.
#include "engine/backends/sdl/sdl_ttf_face.h"

namespace engine {

std::unique_ptr<FontFace> open_font_face(FontBytes bytes, int size) {
  return SdlTtfFace::open(std::move(bytes), size);
}

}  // namespace engine
