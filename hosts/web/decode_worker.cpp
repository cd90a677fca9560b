// The page's picture decoder, run in a worker (decode_worker.js drives it): the game's own PNG
// decoder, so the pixels it gives are the ones the game would decode itself.
#include <emscripten.h>

#include <cstdint>

#include "engine/pack/image_decode.h"

extern "C" {

// Decodes `size` bytes of a PNG to RGBA8, top row first: a handle to the pixels (given back to
// casebook_decode_free), their address, width and height in out[0..2]; null when the bytes do
// not decode.
EMSCRIPTEN_KEEPALIVE engine::PixelBuffer* casebook_decode(const std::uint8_t* data, int size,
                                                          std::uintptr_t* out) {
  auto pixels = new engine::PixelBuffer();
  int width = 0, height = 0;
  if (size <= 0 ||
      !engine::decode_png(data, static_cast<std::size_t>(size), width, height, pixels)) {
    delete pixels;
    return nullptr;
  }
  out[0] = reinterpret_cast<std::uintptr_t>(pixels->data());
  out[1] = static_cast<std::uintptr_t>(width);
  out[2] = static_cast<std::uintptr_t>(height);
  return pixels;
}

EMSCRIPTEN_KEEPALIVE void casebook_decode_free(engine::PixelBuffer* pixels) {
  delete pixels;
}

}  // extern "C"
