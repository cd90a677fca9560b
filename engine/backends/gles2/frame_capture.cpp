/*
 * Copies a rectangle of the GL framebuffer into memory and turns pixels into a PNG file. The PNG
 * is encoded in memory first and then handed to write_output, so an encoding failure leaves the
 * path untouched. Reading needs a current GL context; write_png works on plain pixels without one.
 */
#include "engine/backends/gles2/frame_capture.h"

#include <GLES2/gl2.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "engine/output_file.h"

// The PNG writer is compiled into this file with private linkage, so it never clashes with
// another copy (the shared libstb) in the same program.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

std::vector<std::uint8_t> read_frame(int width, int height, int left, int bottom) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottom_up(row * static_cast<std::size_t>(height));
  // Keeps rows tightly packed, as the buffer's size assumes: with an alignment of 8, a row of 3
  // pixels would take 16 bytes, not 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  // GL reads the bottom row first.
  std::vector<std::uint8_t> pixels(bottom_up.size());
  // Flips the rows: at height 3, output row 0 comes from GL's row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * row,
                bottom_up.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  return pixels;
}

bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& pixels, std::string& error) {
  // The encoder reads width * height * 4 bytes, so a shorter buffer is refused; 2 x 2 pixels need
  // 16.
  if (width < 1 || height < 1 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "no pixels to write";
    return false;
  }
  std::vector<std::uint8_t> opaque = pixels;
  // Alpha is every fourth byte, from index 3; the caller's pixels stay unchanged because this is a
  // copy.
  for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  int size = 0;
  unsigned char* png = stbi_write_png_to_mem(opaque.data(), width * 4, width, height, 4, &size);
  if (!png) {
    error = "cannot encode the picture";
    return false;
  }
  const bool written = write_output(
      path, std::string_view(reinterpret_cast<const char*>(png), static_cast<std::size_t>(size)),
      error);
  // The encoder's buffer is released whether or not the write succeeded.
  STBIW_FREE(png);
  return written;
}

bool write_frame_png(const std::string& path, int width, int height, std::string& error, int x,
                     int y) {
  return write_png(path, width, height, read_frame(width, height, x, y), error);
}

}  // namespace engine
