#include "engine/font.h"

#include <map>
#include <memory>
#include <utility>

#include "engine/asset_root.h"
#include "engine/font_face.h"
#include "engine/log.h"

namespace engine {
namespace {

// Open faces by file and size; a face that failed to open is kept as null, so it is
// reported once.
std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>>& faces() {
  static std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> table;
  return table;
}

FontFace* face_for(std::string_view file, int size) {
  auto key = std::make_pair(std::string(file), size);
  auto& table = faces();
  if (auto it = table.find(key); it != table.end()) return it->second.get();
  const std::string path = asset_path(file);
  std::unique_ptr<FontFace> face = path.empty() || size < 1 ? nullptr : open_font_face(path, size);
  if (!face) log("warning: cannot load font \"%s\"", key.first.c_str());
  return (table[key] = std::move(face)).get();
}

}  // namespace

Size measure_text(std::string_view font_file, int size, std::string_view text) {
  FontFace* f = face_for(font_file, size);
  return f ? f->measure(text) : Size{};
}

TextImage render_text(std::string_view font_file, int size, std::string_view text) {
  FontFace* f = face_for(font_file, size);
  if (!f || text.empty()) return {};
  return f->render(text);
}

void close_fonts() {
  faces().clear();
}

}  // namespace engine
