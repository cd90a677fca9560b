// File checks: presence, and a genuine PNG, MP3, TTF or particle plist for each entry.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <system_error>
#include <thread>

#include "assets/check.h"
#include "assets/manifest.h"
#include "assets/mp3_frames.h"
#include "assets/particles.h"
#include "engine/image_decode.h"

namespace casebook::assets {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The bytes of a regular file, or nothing when it is absent or not a regular file.
std::optional<Bytes> read_regular(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True when the bytes open as a font that has Latin letters.
bool opens_as_font(const Bytes& bytes) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (rw == nullptr) return false;
  TTF_Font* font = TTF_OpenFontRW(rw, 1, 20);
  if (font == nullptr) return false;
  const bool has_letters = TTF_GlyphIsProvided(font, 'A') != 0;
  TTF_CloseFont(font);
  return has_letters;
}

// A file name with no directory part, safe to join to the pack directory.
bool plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

// Checks a particle plist: its top dictionary, the keys the engine reads, and its texture.
void check_particles(const fs::path& dir, const std::string& file, const Bytes& bytes,
                     std::vector<Shortfall>& out) {
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.data(), bytes.size())) {
    out.push_back({file, "not a particle plist: the XML does not parse"});
    return;
  }
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) {
    out.push_back({file, "not a particle plist: no <plist> with a top <dict>"});
    return;
  }
  std::map<std::string, pugi::xml_node> values;
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    pugi::xml_node value = key.next_sibling();
    if (value) values[key.text().get()] = value;
  }
  auto number = [&](const std::string& key) -> std::optional<double> {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    const std::string type = it->second.name();
    if (type != "real" && type != "integer") return std::nullopt;
    const char* text = it->second.text().get();
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0') return std::nullopt;
    return v;
  };
  auto require = [&](const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      if (!number(key)) out.push_back({file, "particle key " + key + " missing or not a number"});
    }
  };
  require(required_particle_keys());
  if (auto type = number("emitterType")) {
    if (*type == 0) {
      require(gravity_particle_keys());
    } else if (*type == 1) {
      require(radius_particle_keys());
    } else {
      out.push_back({file, "emitterType is neither 0 (gravity) nor 1 (radius)"});
    }
  }
  auto text_of = [&](const std::string& key) -> std::string {
    auto it = values.find(key);
    return it == values.end() ? std::string() : std::string(it->second.text().get());
  };
  if (!text_of("textureImageData").empty()) return;
  const std::string texture = text_of("textureFileName");
  if (texture.empty()) {
    out.push_back({file, "names no textureFileName and embeds no textureImageData"});
  } else if (!plain_file_name(texture)) {
    out.push_back({file, "textureFileName \"" + texture + "\" is not a plain file name"});
  } else {
    const auto tex = read_regular(dir / texture);
    if (!tex) {
      out.push_back({file, "particle texture " + texture + " is missing"});
    } else if (!decode_png(*tex, false)) {
      out.push_back({file, "particle texture " + texture + " is not a PNG picture"});
    }
  }
}

// Whether a picture's pixels are needed by the layout rules.
bool keeps_pixels(Role role) {
  return role == Role::jigsaw_part || role == Role::full_evidence;
}

}  // namespace

std::optional<Image> decode_png(const Bytes& bytes, bool keep_pixels) {
  Image img;
  if (!engine::decode_png(bytes.data(), bytes.size(), img.width, img.height,
                          keep_pixels ? &img.rgba : nullptr))
    return std::nullopt;
  return img;
}

namespace {

// What the check of one entry found.
struct EntryResult {
  std::optional<Image> picture;
  std::vector<Shortfall> shortfalls;
};

// Checks one manifest entry's file.
EntryResult check_entry(const fs::path& dir, const Entry& e) {
  EntryResult r;
  const auto bytes = read_regular(dir / e.file);
  if (!bytes) {
    std::error_code ec;
    const bool there = fs::exists(dir / e.file, ec);
    r.shortfalls.push_back({e.file, there ? "not a regular file that can be read"
                                          : "missing (" + std::string(kind_name(e.kind)) + ")"});
    return r;
  }
  switch (e.kind) {
    case Kind::picture:
      r.picture = decode_png(*bytes, keeps_pixels(e.role));
      if (!r.picture) r.shortfalls.push_back({e.file, "not a PNG picture that decodes"});
      break;
    case Kind::sound:
    case Kind::music:
      if (count_mp3_frames(*bytes) < 2) {
        r.shortfalls.push_back({e.file, "not an MP3: no run of valid audio frames"});
      }
      break;
    case Kind::font:
      if (!opens_as_font(*bytes)) {
        r.shortfalls.push_back({e.file, "not a TrueType font that opens"});
      }
      break;
    case Kind::particles:
      check_particles(dir, e.file, *bytes, r.shortfalls);
      break;
  }
  return r;
}

}  // namespace

FileScan check_files(const fs::path& dir) {
  if (TTF_WasInit() == 0) TTF_Init();
  std::vector<Entry> entries;
  for (const Entry& e : manifest()) {
    if (named_by_game(e)) entries.push_back(e);
  }
  std::vector<EntryResult> results(entries.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < entries.size(); i = next++) {
      results[i] = check_entry(dir, entries[i]);
    }
  };
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < count; ++t) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();

  FileScan scan;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ++scan.files_checked;
    if (results[i].picture) scan.pictures.emplace(entries[i].file, std::move(*results[i].picture));
    for (auto& s : results[i].shortfalls) scan.shortfalls.push_back(std::move(s));
  }
  return scan;
}

CheckResult check_pack(const fs::path& dir) {
  FileScan scan = check_files(dir);
  check_layout(scan.pictures, scan.shortfalls);
  return {std::move(scan.shortfalls), scan.files_checked};
}

}  // namespace casebook::assets
