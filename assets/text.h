// Draws file names onto placeholder pictures with the bundled bold sans font.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "assets/image.h"

typedef struct _TTF_Font TTF_Font;

namespace casebook::assets {

// Guards the font library's shared state: start-up, opening and closing fonts. Each painter
// renders with fonts of its own, so rendering needs no lock.
std::mutex& font_library_lock();

// One text a painter set: its box and whether any of its ink fell outside the box or the
// picture.
struct TextMark {
  std::string text;
  int x0, y0, x1, y1;
  bool clipped;
};

// Renders text with one TTF font file, at whatever pixel size fits.
class TextPainter {
 public:
  // Opens the font file lazily per size; throws std::runtime_error if it cannot be read.
  explicit TextPainter(std::filesystem::path font_file);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Draws `text` centred in the box [x0, x1) x [y0, y1) of `img`, wrapped at '-', '_', ' '
  // and before '.', at the largest size up to `max_size` that fits; colour `c`. Text too
  // long for the box even at the smallest size runs over it (and is noted as clipped).
  void draw_centred(Image& img, const std::string& text, int x0, int y0, int x1, int y1, Colour c,
                    int max_size = 40);

  // When set, every text drawn is noted here.
  std::vector<TextMark>* log = nullptr;

 private:
  // The font at `size` pixels, opened on first use.
  TTF_Font* font(int size);
  // The width of `text` rendered at `size`.
  int text_width(int size, const std::string& text);
  // `text` broken into lines no wider than `width` where it can be broken.
  std::vector<std::string> wrap(int size, const std::string& text, int width);

  std::filesystem::path font_file_;
  std::map<int, TTF_Font*> fonts_;
};

}  // namespace casebook::assets
