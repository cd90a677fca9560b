#include "engine/pack/image_decode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/pack/pack_file.h"

namespace {

// Every allocation the decoder makes is held to a bound set from the image's header, so a
// compressed stream that inflates past what its size needs fails instead of growing.
thread_local std::size_t allocation_limit = 0;

void* bounded_malloc(std::size_t n) {
  return n > allocation_limit ? nullptr : std::malloc(n);
}
void* bounded_realloc(void* p, std::size_t n) {
  return n > allocation_limit ? nullptr : std::realloc(p, n);
}

}  // namespace

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 4096
#define STBI_MALLOC(n) bounded_malloc(n)
#define STBI_REALLOC(p, n) bounded_realloc(p, n)
#define STBI_FREE(p) std::free(p)
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

static_assert(STBI_MAX_DIMENSIONS == engine::kMaxImageSide);

namespace engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t read_be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}

bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

bool png_size(const std::uint8_t* data, std::size_t size, int& width, int& height,
              std::string* error) {
  // Signature, then the IHDR chunk: length 13, type, width, height.
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return fail(error, "not a PNG");
  if (size < 24 || read_be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return fail(error, "not a PNG: no image header");
  const std::uint32_t w = read_be32(data + 16), h = read_be32(data + 20);
  if (w == 0 || h == 0) return fail(error, "a PNG of no pixels");
  if (w > std::uint32_t(kMaxImageSide) || h > std::uint32_t(kMaxImageSide)) {
    return fail(error, "a PNG of " + std::to_string(w) + " x " + std::to_string(h) +
                           " pixels, over " + std::to_string(kMaxImageSide) + " on a side");
  }
  width = int(w);
  height = int(h);
  return true;
}

bool png_opaque(const std::uint8_t* data, std::size_t size) {
  // A colour type without alpha (grey, colour or palette) and no tRNS before the image data.
  if (size < 26) return false;
  const std::uint8_t type = data[25];
  if (type != 0 && type != 2 && type != 3) return false;
  for (std::size_t pos = 8; size - pos >= 12;) {
    const std::size_t length = read_be32(data + pos);
    const std::uint8_t* name = data + pos + 4;
    if (std::memcmp(name, "tRNS", 4) == 0) return false;
    if (std::memcmp(name, "IDAT", 4) == 0) return true;
    if (length > size - pos - 12) return false;
    pos += 12 + length;
  }
  return false;
}

namespace {

// Decodes to RGBA8 in a buffer of the decoder's (freed with stbi_image_free); null, with
// error saying why, on failure.
stbi_uc* decode_rgba(const std::uint8_t* data, std::size_t size, int& width, int& height,
                     std::string* error) {
  int w = 0, h = 0;
  if (!png_size(data, size, w, h, error)) return nullptr;
  if (size > std::size_t(0x7fffffff)) {
    fail(error, "a PNG file too large");
    return nullptr;
  }
  // Every chunk must lie within the bytes. Two kinds of chunk make the decoder read memory it
  // never wrote, so a copy with them mended is decoded instead: an empty image data chunk
  // (legal, but copied from a null buffer), and a palette of fewer than 256 colours, whose
  // missing entries an index past its end would read (they are given as opaque black).
  const bool indexed = size > 25 && data[25] == 3;
  std::vector<std::uint8_t> copy;
  bool mend = false;
  for (int pass = 0; pass < (mend ? 2 : 1); ++pass) {
    if (pass == 1) copy.assign(data, data + 8);
    std::size_t palette_entries = 0;
    for (std::size_t pos = 8; pos < size;) {
      if (size - pos < 12 || read_be32(data + pos) > size - pos - 12) {
        fail(error, "a PNG that does not decode (a chunk runs past the end of the file)");
        return nullptr;
      }
      const std::size_t length = read_be32(data + pos);
      const std::uint8_t* type = data + pos + 4;
      const bool empty_data = length == 0 && std::memcmp(type, "IDAT", 4) == 0;
      const bool short_palette =
          indexed && std::memcmp(type, "PLTE", 4) == 0 && length % 3 == 0 && length < 768;
      if (indexed && std::memcmp(type, "PLTE", 4) == 0) palette_entries = length / 3;
      if (indexed && std::memcmp(type, "tRNS", 4) == 0 && palette_entries > 0 &&
          length > palette_entries) {
        fail(error, "a PNG that does not decode (bad tRNS len)");
        return nullptr;
      }
      mend = mend || empty_data || short_palette;
      if (pass == 1 && short_palette) {
        const std::uint8_t full[4] = {0, 0, 3, 0};  // 768 bytes, big-endian
        copy.insert(copy.end(), full, full + 4);
        copy.insert(copy.end(), type, type + 4 + length);
        copy.insert(copy.end(), 768 - length, 0);
        copy.insert(copy.end(), data + pos + 8 + length, data + pos + 12 + length);  // its CRC
      } else if (pass == 1 && !empty_data) {
        copy.insert(copy.end(), data + pos, data + pos + 12 + length);
      }
      if (std::memcmp(type, "IEND", 4) == 0) break;
      pos += 12 + length;
    }
  }
  if (mend) {
    data = copy.data();
    size = copy.size();
  }
  // The largest buffer a sound image needs: its inflated rows at 16 bits and 4 channels, or
  // its compressed data. Twice that leaves room for the decoder's growth steps.
  const std::size_t rows = std::size_t(h) * (std::size_t(w) * 8 + 1);
  allocation_limit = 2 * std::max(rows, size) + (1u << 16);
  int channels = 0;
  // Some failures set no reason: clear the last one, so none is reported stale (or null).
  stbi__g_failure_reason = nullptr;
  stbi_uc* decoded = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
  allocation_limit = 0;
  if (!decoded) {
    const char* reason = stbi_failure_reason();
    fail(error, std::string("a PNG that does not decode (") +
                    (reason && *reason ? reason : "corrupt") + ")");
    return nullptr;
  }
  width = w;
  height = h;
  return decoded;
}

std::size_t rgba_bytes(int width, int height) {
  return std::size_t(width) * std::size_t(height) * 4;
}

}  // namespace

bool decode_png(const std::uint8_t* data, std::size_t size, int& width, int& height,
                std::vector<std::uint8_t>* pixels, std::string* error) {
  stbi_uc* decoded = decode_rgba(data, size, width, height, error);
  if (!decoded) return false;
  if (pixels) pixels->assign(decoded, decoded + rgba_bytes(width, height));
  stbi_image_free(decoded);
  return true;
}

bool decode_png(const std::uint8_t* data, std::size_t size, int& width, int& height,
                PixelBuffer* pixels, std::string* error) {
  stbi_uc* decoded = decode_rgba(data, size, width, height, error);
  if (!decoded) return false;
  // STBI_FREE is free(), as the buffer frees it.
  if (pixels)
    *pixels = PixelBuffer::adopt(decoded, rgba_bytes(width, height));
  else
    stbi_image_free(decoded);
  return true;
}

bool decode_image(const std::string& path, int& width, int& height,
                  std::vector<std::uint8_t>* pixels, std::string* error) {
  std::vector<std::uint8_t> bytes;
  return read_capped_file(path, kMaxImageFileBytes, bytes, error) &&
         decode_png(bytes.data(), bytes.size(), width, height, pixels, error);
}

bool decode_image(const std::string& path, int& width, int& height, PixelBuffer* pixels,
                  std::string* error) {
  std::vector<std::uint8_t> bytes;
  return read_capped_file(path, kMaxImageFileBytes, bytes, error) &&
         decode_png(bytes.data(), bytes.size(), width, height, pixels, error);
}

}  // namespace engine
