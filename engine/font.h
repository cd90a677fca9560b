// TrueType text: measuring and rasterising label text from a font file under the asset root.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct TextImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8 white text with alpha, top row first
};

// Size in pixels of text in that font and point size; zero when the font cannot be opened.
Size measure_text(std::string_view font_file, int size, std::string_view text);

// Renders the text; an empty image when the font cannot be opened or the text is empty.
TextImage render_text(std::string_view font_file, int size, std::string_view text);

// Closes every open font (tests, shutdown).
void close_fonts();

}  // namespace engine
