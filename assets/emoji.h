// Colour pictures of everyday things, taken from the colour emoji font.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assets/image.h"

typedef struct _TTF_Font TTF_Font;

namespace casebook::assets {

// Renders single emoji (sequences included) of a colour bitmap font as pictures.
class EmojiPainter {
 public:
  // Opens the font on first use; throws std::runtime_error then if it cannot.
  explicit EmojiPainter(std::filesystem::path font_file);
  ~EmojiPainter();
  EmojiPainter(const EmojiPainter&) = delete;
  EmojiPainter& operator=(const EmojiPainter&) = delete;

  // The picture of `emoji` at the font's own size (about 128 px), cropped to its visible
  // pixels. Throws std::runtime_error when the font lacks it or draws it as more than one
  // glyph.
  const Image& glyph(const std::string& emoji);

  // `emoji` scaled to fit a `size` x `size` square, aspect kept.
  Image fitted(const std::string& emoji, int size);

  // Draws `emoji` fitted into a square of side `size` centred on (cx, cy).
  void draw(Image& img, const std::string& emoji, float cx, float cy, int size);

  // When set, every emoji `draw` draws is noted here.
  std::vector<std::string>* log = nullptr;

 private:
  std::filesystem::path font_file_;
  TTF_Font* font_ = nullptr;
  std::map<std::string, Image> glyphs_;
};

}  // namespace casebook::assets
