// The text rasterising interface: one TrueType font file opened at one point size. Each
// platform's text backend implements it; the engine's font table (font.h) caches the faces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/font.h"
#include "engine/geometry.h"

namespace engine {

class FontFace {
 public:
  virtual ~FontFace() = default;
  // Size in whole pixels of one line of UTF-8 text.
  virtual Size measure(std::string_view text) = 0;
  // The line as white text with alpha, exactly measure(text) in size; empty for empty text.
  virtual TextImage render(std::string_view text) = 0;
  // True when the font maps that character to a glyph of its own.
  virtual bool has_glyph(char32_t c) = 0;
};

// A font file's bytes, shared by its faces at every size.
using FontBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Opens the font at that point size; null when it is not a font the backend can use. Defined
// by the text backend the platform builds with.
std::unique_ptr<FontFace> open_font_face(FontBytes bytes, int size);

}  // namespace engine
