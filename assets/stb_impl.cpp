// The one translation unit that compiles the stb image writer. Its PNGs are deflated with
// zlib, which packs the drawn pictures far tighter than the writer's own deflate.
#include <zlib.h>

#include <cstdlib>

namespace {

// The writer's compress hook: zlib's deflate at its best level; null on failure.
unsigned char* deflate_with_zlib(const unsigned char* data, int length, int* out_length, int) {
  uLongf size = compressBound(uLong(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (out == nullptr) return nullptr;
  if (compress2(out, &size, data, uLong(length), 6) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *out_length = int(size);
  return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS deflate_with_zlib
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
