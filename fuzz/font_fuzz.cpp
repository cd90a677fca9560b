// Fuzzes the web build's text backend: whatever the bytes, the font is refused, or it opens
// and measures and renders a line whose image is exactly its measured size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backends/stb/stb_truetype_face.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(data, data + size);
  auto face = engine::StbTruetypeFace::open(std::move(bytes), 24);
  if (!face) return 0;
  face->has_glyph('A');
  const char* text = "Case 12: 0:59 \xc3\x89vidence \xe2\x80\x94 \xf0\x9f\x94\x8d";
  const engine::Size size_of = face->measure(text);
  const engine::TextImage image = face->render(text);
  if (image.width != 0 &&
      (image.width != int(size_of.width) || image.height != int(size_of.height)))
    __builtin_trap();
  if (image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
    __builtin_trap();
  return 0;
}
