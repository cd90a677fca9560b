// The web build's text backend: stb_truetype.
#include "engine/backends/stb/stb_truetype_face.h"

namespace engine {

std::unique_ptr<FontFace> open_font_face(const std::string& path, int size) {
  return StbTruetypeFace::open(path, size);
}

}  // namespace engine
