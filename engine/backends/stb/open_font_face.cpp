// The text backend on stb_truetype: the web build's.
#include "engine/backends/stb/stb_truetype_face.h"

namespace engine {

std::unique_ptr<FontFace> open_font_face(FontBytes bytes, int size) {
  return StbTruetypeFace::open(std::move(bytes), size);
}

}  // namespace engine
