// Colour glyphs through SDL2_ttf: the font's one bitmap strike opens at size 109 and gives
// glyphs about 128 px tall; every other size is scaled here.
#include "assets/emoji.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "assets/text.h"

namespace casebook::assets {
namespace {

// Renders an emoji string to an RGBA picture and keeps the result under that string, so a repeated
// emoji costs one lookup. glyph() opens the font on its first miss, renders, refuses text that
// comes out too wide, crops and stores; fitted() scales the stored picture and draw() blends that
// onto a target. Opening and closing the font take the shared font library lock, but the handle
// and the stored glyphs have no lock, so two threads must not use one painter at once.
constexpr int kStrikeSize = 109;
constexpr int kStrikeWidth = 136;  // the advance of one glyph of the strike

// The smallest part of `img` holding every pixel that is not fully transparent.
Image cropped(const Image& img) {
  // The box starts inside out, so the first visible pixel sets all four edges; x1 still at -1
  // means no pixel was visible.
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      if (img.rgba[(std::size_t(y) * img.width + x) * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return Image();
  Image out(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y) {
    std::memcpy(&out.rgba[std::size_t(y - y0) * out.width * 4],
                &img.rgba[(std::size_t(y) * img.width + x0) * 4], std::size_t(out.width) * 4);
  }
  return out;
}

}  // namespace

EmojiPainter::EmojiPainter(std::filesystem::path font_file) : font_file_(std::move(font_file)) {}

EmojiPainter::~EmojiPainter() {
  // The font stays null when glyph() was never called or the open failed.
  if (font_ != nullptr) {
    std::lock_guard<std::mutex> hold(font_library_lock());
    TTF_CloseFont(font_);
  }
}

const Image& EmojiPainter::glyph(const std::string& emoji) {
  auto it = glyphs_.find(emoji);
  if (it != glyphs_.end()) return it->second;
  if (font_ == nullptr) {
    std::lock_guard<std::mutex> hold(font_library_lock());
    // The library's state is shared by the whole process, so the test and the start happen under
    // one lock.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
    }
    font_ = TTF_OpenFont(font_file_.c_str(), kStrikeSize);
    if (font_ == nullptr) {
      throw std::runtime_error("cannot open the emoji font " + font_file_.string() + ": " +
                               TTF_GetError());
    }
  }
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, emoji.c_str(), SDL_Color{0, 0, 0, 255});
  if (rendered == nullptr) throw std::runtime_error("cannot render the emoji " + emoji);
  // On a little-endian machine this format lies in memory as R, G, B, A, the byte order of
  // Image::rgba.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  const int width = rendered->w;
  SDL_FreeSurface(rendered);
  if (rgba == nullptr) throw std::runtime_error("cannot convert the emoji " + emoji);
  // More than one glyph's advance: the font has no single picture for the sequence.
  if (width > kStrikeWidth + 4) {
    SDL_FreeSurface(rgba);
    throw std::runtime_error("the emoji font has no single glyph for " + emoji);
  }
  Image full(rgba->w, rgba->h);
  // Copied row by row, since a surface's pitch may be larger than its width times 4.
  for (int row = 0; row < rgba->h; ++row) {
    std::memcpy(&full.rgba[std::size_t(row) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(row) * rgba->pitch,
                std::size_t(rgba->w) * 4);
  }
  SDL_FreeSurface(rgba);
  Image visible = cropped(full);
  if (visible.width == 0) throw std::runtime_error("the emoji font has no glyph for " + emoji);
  // References into a std::map survive later insertions, so the returned picture stays valid as
  // long as the painter.
  return glyphs_.emplace(emoji, std::move(visible)).first->second;
}

Image EmojiPainter::fitted(const std::string& emoji, int size) {
  const Image& g = glyph(emoji);
  // The longer side becomes `size`: a 136 x 128 glyph fitted to 34 has scale 0.25 and comes out 34
  // x 32.
  const float scale = float(size) / float(std::max(g.width, g.height));
  const int w = std::max(1, int(g.width * scale + 0.5f)),
            h = std::max(1, int(g.height * scale + 0.5f));
  return resized(g, w, h);
}

void EmojiPainter::draw(Image& img, const std::string& emoji, float cx, float cy, int size) {
  const Image pic = fitted(emoji, size);
  draw_image(img, pic, int(cx - pic.width / 2.0f + 0.5f), int(cy - pic.height / 2.0f + 0.5f));
  if (log) log->push_back(emoji);
}

}  // namespace casebook::assets
