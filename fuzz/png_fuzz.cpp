// Fuzzes PNG decoding: whatever the bytes, a refusal with a reason or an image of at most
// kMaxImageSide a side whose pixels are the same through either output.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pack/image_decode.h"
#include "engine/pixel_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  std::string error;
  if (!engine::decode_png(data, size, w, h, &pixels, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (w < 1 || h < 1 || w > engine::kMaxImageSide || h > engine::kMaxImageSide) __builtin_trap();
  if (pixels.size() != std::size_t(w) * std::size_t(h) * 4) __builtin_trap();
  int w2 = 0, h2 = 0, sw = 0, sh = 0;
  engine::PixelBuffer buffer;
  if (!engine::decode_png(data, size, w2, h2, &buffer, &error)) __builtin_trap();
  if (w2 != w || h2 != h || buffer.size() != pixels.size()) __builtin_trap();
  for (std::size_t i = 0; i < pixels.size(); ++i)
    if (buffer[i] != pixels[i]) __builtin_trap();
  if (!engine::png_size(data, size, sw, sh) || sw != w || sh != h) __builtin_trap();
  return 0;
}
