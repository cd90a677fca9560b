// File name labels rendered with SDL2_ttf.
#include "assets/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace casebook::assets {
namespace {

// Fits a label into a box by trial: for each size from the largest down, the text is cut into
// pieces, packed into lines and measured, and the first size whose lines fit both ways is rendered
// and blended into the picture pixel by pixel. Fonts are opened on demand and kept per size in the
// painter, so repeated trials cost one opening each. The painter's font map has no lock of its
// own, so one painter must not be used by two threads at once.
constexpr int kMinSize = 7;

// Splits a file name into pieces that may end a line: after '-', '_' and ' ', before '.'.
std::vector<std::string> break_points(const std::string& text) {
  std::vector<std::string> pieces;
  std::string current;
  for (char ch : text) {
    // The emptiness test keeps a leading dot from producing an empty piece. "case_12.png" becomes
    // "case_", "12" and ".png"; joined again, the pieces give back the exact text.
    if (ch == '.' && !current.empty()) {
      pieces.push_back(current);
      current.clear();
    }
    current += ch;
    if (ch == '-' || ch == '_' || ch == ' ') {
      pieces.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) pieces.push_back(current);
  return pieces;
}

}  // namespace

std::mutex& font_library_lock() {
  static std::mutex lock;
  return lock;
}

TextPainter::TextPainter(std::filesystem::path font_file) : font_file_(std::move(font_file)) {
  {
    // The lock must be released before font(12) below, which takes the same non-recursive mutex
    // and would otherwise deadlock.
    std::lock_guard<std::mutex> hold(font_library_lock());
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
    }
  }
  font(12);  // fails early when the font file is missing
}

TextPainter::~TextPainter() {
  // Closes this painter's fonts but leaves the library running, since other painters may still be
  // using it.
  std::lock_guard<std::mutex> hold(font_library_lock());
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextPainter::font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  {
    std::lock_guard<std::mutex> hold(font_library_lock());
    f = TTF_OpenFont(font_file_.c_str(), size);
  }
  if (f == nullptr) {
    throw std::runtime_error("cannot open font " + font_file_.string() + ": " + TTF_GetError());
  }
  fonts_[size] = f;
  return f;
}

int TextPainter::text_width(int size, const std::string& text) {
  int w = 0, h = 0;
  TTF_SizeUTF8(font(size), text.c_str(), &w, &h);
  return w;
}

std::vector<std::string> TextPainter::wrap(int size, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& piece : break_points(text)) {
    // A piece wider than the box still gets a line to itself, so callers must measure the lines
    // again.
    if (!line.empty() && text_width(size, line + piece) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += piece;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void TextPainter::draw_centred(Image& img, const std::string& text, int x0, int y0, int x1, int y1,
                               Colour c, int max_size) {
  const int box_w = x1 - x0, box_h = y1 - y0;
  // A max_size below the minimum is raised to it, so the loop runs at least once and fills the
  // lines.
  int size = std::max(max_size, kMinSize);
  std::vector<std::string> lines;
  for (; size >= kMinSize; --size) {
    lines = wrap(size, text, box_w);
    const int line_h = TTF_FontLineSkip(font(size));
    const bool fits_h = int(lines.size()) * line_h <= box_h;
    const bool fits_w = std::all_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return text_width(size, l) <= box_w;
    });
    if (fits_h && fits_w) break;
  }
  // When nothing fitted, the loop ends at 6; this returns to 7, the size the lines were last
  // wrapped for.
  size = std::max(size, kMinSize);
  TTF_Font* f = font(size);
  const int line_h = TTF_FontLineSkip(f);
  // Text too tall makes this offset negative, so it overruns top and bottom about equally.
  int y = y0 + (box_h - int(lines.size()) * line_h) / 2;
  const int cx0 = std::max(x0, 0), cy0 = std::max(y0, 0);
  const int cx1 = std::min(x1, img.width), cy1 = std::min(y1, img.height);
  bool clipped = false;
  for (const std::string& l : lines) {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, l.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    if (rendered == nullptr) continue;
    // On a little-endian machine this format lays the bytes out as R, G, B, A, the order the loop
    // below reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) continue;
    const int x = x0 + (box_w - rgba->w) / 2;
    const auto* base = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < rgba->h; ++row) {
      // Rows are stepped by pitch because they may be padded beyond four bytes a pixel.
      const std::uint8_t* p = base + std::size_t(row) * rgba->pitch;
      for (int col = 0; col < rgba->w; ++col, p += 4) {
        const int px = x + col, py = y + row;
        // Fully transparent pixels don't count, so a glyph's empty margin outside the box is not
        // reported as clipped.
        if (p[3] > 0 && (px < cx0 || px >= cx1 || py < cy0 || py >= cy1)) clipped = true;
        // Glyph coverage is scaled by the colour's alpha: 128 with alpha 128 gives 64.
        img.blend(px, py, Colour{p[0], p[1], p[2], std::uint8_t(p[3] * c.a / 255)});
      }
    }
    SDL_FreeSurface(rgba);
    y += line_h;
  }
  // Empty text is noted too, with no lines drawn and clipped false.
  if (log) log->push_back({text, x0, y0, x1, y1, clipped});
}

}  // namespace casebook::assets
