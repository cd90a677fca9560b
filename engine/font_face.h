// The text rasterising interface: one TrueType font file opened at one point size. Each
// platform's text backend implements it; the engine's font table (font.h) caches the faces.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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
};

// Opens the font file at that point size; null when it cannot be read. Defined by the text
// backend the platform builds with.
std::unique_ptr<FontFace> open_font_face(const std::string& path, int size);

}  // namespace engine
