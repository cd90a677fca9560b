/*
 * Opens a font from memory or a file through SDL2_ttf, then measures and draws single lines of
 * UTF-8 text with the one open font handle.
 */
#include "engine/backends/sdl/sdl_ttf_face.h"

#include <SDL_ttf.h>

#include "engine/backends/sdl/rgba_pixels.h"
#include "engine/pack/pack_file.h"

namespace engine {

std::unique_ptr<SdlTtfFace> SdlTtfFace::open(FontBytes bytes, int size) {
  if (!bytes || bytes->empty() || bytes->size() > kMaxFontFileBytes || size < 1) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  // The stream points into the vector without copying it, so the face keeps the bytes until the
  // font closes.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
  // The 1 hands the stream to SDL2_ttf, which frees it even when opening fails.
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  if (!f) return nullptr;
  return std::make_unique<SdlTtfFace>(f, std::move(bytes));
}

std::unique_ptr<SdlTtfFace> SdlTtfFace::open(const std::string& path, int size) {
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  if (!read_capped_file(path, kMaxFontFileBytes, *bytes)) return nullptr;
  return open(std::move(bytes), size);
}

bool SdlTtfFace::has_glyph(char32_t c) {
  return TTF_GlyphIsProvided32(font_, Uint32(c)) != 0;
}

SdlTtfFace::~SdlTtfFace() {
  // Runs before bytes_ is released; after TTF_Quit the handle must not be closed.
  if (TTF_WasInit()) TTF_CloseFont(font_);
}

Size SdlTtfFace::measure(std::string_view text) {
  int w = 0, h = 0;
  // The copy supplies the terminating NUL a string_view may lack.
  if (TTF_SizeUTF8(font_, std::string(text).c_str(), &w, &h) != 0) return {};
  return {static_cast<float>(w), static_cast<float>(h)};
}

TextImage SdlTtfFace::render(std::string_view text) {
  TextImage image;
  if (text.empty()) return image;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font_, std::string(text).c_str(), {255, 255, 255, 255});
  // Returns a fresh image on failure, dropping any size already written.
  if (!take_rgba_pixels(s, image.width, image.height, &image.pixels)) return TextImage{};
  return image;
}

}  // namespace engine
