// Text through SDL2_ttf (FreeType): the desktop's and the Android library's text backend.
#pragma once

#include <memory>
#include <string>

#include "engine/font_face.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTtfFace final : public FontFace {
 public:
  // Opens the file at that point size; null when SDL2_ttf cannot read it.
  static std::unique_ptr<SdlTtfFace> open(const std::string& path, int size);
  explicit SdlTtfFace(TTF_Font* font) : font_(font) {}
  ~SdlTtfFace() override;
  SdlTtfFace(const SdlTtfFace&) = delete;
  SdlTtfFace& operator=(const SdlTtfFace&) = delete;

  Size measure(std::string_view text) override;
  TextImage render(std::string_view text) override;

 private:
  TTF_Font* font_;
};

}  // namespace engine
