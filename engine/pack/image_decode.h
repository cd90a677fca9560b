// PNG decoding to RGBA8 on every platform, no SDL: the size is read from the header and
// refused over kMaxImageSide before any pixel is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pixel_buffer.h"

namespace engine {

// The largest side an image may have: what GL ES 2 devices take as a texture.
inline constexpr int kMaxImageSide = 4096;

// Reads a PNG's size from its header; false (with `error` saying why, if given) when the
// bytes are not a PNG or the size is zero or over kMaxImageSide on a side.
bool png_size(const std::uint8_t* data, std::size_t size, int& width, int& height,
              std::string* error = nullptr);

// Whether a PNG that png_size accepts has only opaque pixels: a colour type without alpha
// and no transparency chunk before its image data. Read from the chunks, not decoded.
bool png_opaque(const std::uint8_t* data, std::size_t size);

// Decodes PNG bytes of any colour type, bit depth and interlacing to RGBA8, top row first
// (a transparent colour becomes alpha 0). With pixels null the image is still decoded
// whole, only to check it. False, with `error` saying why, for anything png_size refuses
// or a PNG that does not decode.
bool decode_png(const std::uint8_t* data, std::size_t size, int& width, int& height,
                std::vector<std::uint8_t>* pixels, std::string* error = nullptr);
// The same, the decoder's own buffer taken over rather than copied.
bool decode_png(const std::uint8_t* data, std::size_t size, int& width, int& height,
                PixelBuffer* pixels, std::string* error = nullptr);

// Reads a file and decodes it as decode_png does; files over kMaxImageFileBytes are refused.
inline constexpr std::size_t kMaxImageFileBytes = 64u << 20;
bool decode_image(const std::string& path, int& width, int& height,
                  std::vector<std::uint8_t>* pixels, std::string* error = nullptr);
bool decode_image(const std::string& path, int& width, int& height, PixelBuffer* pixels,
                  std::string* error = nullptr);

}  // namespace engine
