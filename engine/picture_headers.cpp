/*
 * Keeps one program-wide map from a file's name to its picture's size and opacity, which sizes out
 * of range never enter.
 */
#include "engine/picture_headers.h"

#include <unordered_map>

#include "engine/pack/image_decode.h"

namespace engine {
namespace {
std::unordered_map<std::string, PictureHeader>& headers() {
  static std::unordered_map<std::string, PictureHeader> known;
  return known;
}
}  // namespace

void know_picture_header(std::string file, PictureHeader header) {
  if (header.width <= 0 || header.height <= 0 || header.width > kMaxImageSide ||
      header.height > kMaxImageSide)
    return;
  headers()[std::move(file)] = header;
}

// The pointer stays good while other headers are added, since the map's elements do not move,
// until forget_picture_headers() clears them.
const PictureHeader* known_picture_header(std::string_view file) {
  const auto it = headers().find(std::string(file));
  return it == headers().end() ? nullptr : &it->second;
}

void forget_picture_headers() {
  headers().clear();
}

}  // namespace engine
