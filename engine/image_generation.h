// Generations of the pixels a renderer puts up (cache and particle images, label text): each
// value is handed out once in the process, so an image's address and generation together
// name its current pixels even where a freed image's memory is reused.
#pragma once

#include <cstdint>

namespace engine {

inline std::uint64_t new_image_generation() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace engine
