/*
 * Measures and draws text through two tables that live for the whole process: font bytes by file
 * name, and opened faces by file and size. Both public calls go through one lookup, which reads a
 * file at its first use and shares the bytes among all its sizes. A refusal is remembered until
 * the tables are cleared.
 */
#include "engine/font.h"

#include <map>
#include <memory>
#include <utility>

#include "engine/asset_root.h"
#include "engine/font_face.h"
#include "engine/log.h"
#include "engine/pack/pack_file.h"
#include "engine/pack/safe_text.h"

namespace engine {
namespace {

// A font file read once: its bytes, or null once it has been refused (and warned about).
std::map<std::string, FontBytes>& files() {
  static std::map<std::string, FontBytes> table;
  return table;
}

// Open faces by file and size.
std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>>& faces() {
  static std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> table;
  return table;
}

// The null entry stays in the table, so later lookups fail quietly without reading the file or
// warning again.
void refuse(const std::string& file, const std::string& why) {
  files()[file] = nullptr;
  log("warning: cannot load font %s: %s", quoted(file, 256).c_str(), why.c_str());
}

FontFace* face_for(std::string_view file, int size) {
  auto key = std::make_pair(std::string(file), size);
  auto& table = faces();
  if (auto it = table.find(key); it != table.end()) return it->second.get();
  // Checked before the file is touched, so a bad size does not get the font itself refused.
  if (size < 1) return nullptr;
  auto known = files().find(key.first);
  if (known == files().end()) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::string why;
    if (!read_pack_file(asset_root(), key.first, kMaxFontFileBytes, *bytes, &why)) {
      refuse(key.first, why);
      return nullptr;
    }
    known = files().emplace(key.first, std::move(bytes)).first;
  }
  if (!known->second) return nullptr;
  std::unique_ptr<FontFace> face = open_font_face(known->second, size);
  // Failure at one size refuses the file for every size not yet open; faces already in the table
  // keep working.
  if (!face || !face->has_glyph('A')) {
    refuse(key.first, face ? kFontLacksLetters : kFontDoesNotOpen);
    return nullptr;
  }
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
  files().clear();
}

}  // namespace engine
