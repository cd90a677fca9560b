// Text through SDL2_ttf (FreeType): the desktop's and the Android library's text backend.
#pragma once

#include <memory>
#include <string>

#include "engine/font_face.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTtfFace final : public FontFace {
 public:
  // Opens the font at that point size; null when SDL2_ttf cannot read it. The face reads
  // the bytes while it lives.
  static std::unique_ptr<SdlTtfFace> open(FontBytes bytes, int size);
  // Reads the file (under the pack files' rules, at most kMaxFontFileBytes) and opens it.
  static std::unique_ptr<SdlTtfFace> open(const std::string& path, int size);
  SdlTtfFace(TTF_Font* font, FontBytes bytes) : font_(font), bytes_(std::move(bytes)) {}
  ~SdlTtfFace() override;
  SdlTtfFace(const SdlTtfFace&) = delete;
  SdlTtfFace& operator=(const SdlTtfFace&) = delete;

  Size measure(std::string_view text) override;
  TextImage render(std::string_view text) override;
  bool has_glyph(char32_t c) override;

 private:
  TTF_Font* font_;
  FontBytes bytes_;
};

}  // namespace engine
