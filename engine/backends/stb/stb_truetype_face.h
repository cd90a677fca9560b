// Text through stb_truetype: the web build's text backend, laid out as SDL2_ttf lays it out
// (whole-pixel advances, the line as tall as the font's rounded-up ascent plus descent), so a
// label has the same size and placement on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/font_face.h"

namespace engine {

class StbTruetypeFace final : public FontFace {
 public:
  // Opens the font at that point size; null when it is not a font whose tables check out.
  static std::unique_ptr<StbTruetypeFace> open(FontBytes bytes, int size);
  // Reads the file (under the pack files' rules, at most kMaxFontFileBytes) and opens it.
  static std::unique_ptr<StbTruetypeFace> open(const std::string& path, int size);
  ~StbTruetypeFace() override;

  Size measure(std::string_view text) override;
  TextImage render(std::string_view text) override;
  bool has_glyph(char32_t c) override;

 private:
  struct Glyph {
    int index = 0;
    int pen_x = 0;  // left edge of the glyph's advance, in pixels from the line's start
  };
  StbTruetypeFace() = default;
  // The glyphs of the text and the line's width.
  std::vector<Glyph> layout(std::string_view text, int& width);
  // The glyph of a character; the missing-glyph glyph (0) when the font has none or its own
  // does not fit; -1 when neither does.
  int glyph_of(std::uint32_t c);
  // Levels of components a glyph nests, or -1 when its outline (or a component's) does not
  // lie in its range and parse.
  int glyph_height(int glyph);

  FontBytes data_;
  struct Info;
  std::unique_ptr<Info> info_;
  float scale_ = 0;
  int ascent_ = 0;  // baseline, in pixels from the top
  int height_ = 0;
  std::size_t glyf_ = 0, glyf_length_ = 0;
  // Per glyph: its nesting height once checked, or one of these.
  static constexpr std::int8_t kUnchecked = -3, kChecking = -2, kRefused = -1;
  std::vector<std::int8_t> glyph_state_;
  std::vector<float> glyph_reach_;  // per checked glyph: its largest coordinate's magnitude
};

}  // namespace engine
