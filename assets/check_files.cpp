// File checks: presence, and a genuine PNG, MP3, TTF or particle plist for each entry.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <system_error>
#include <thread>

#include "assets/check.h"
#include "assets/manifest.h"
#include "assets/particles.h"
#include "engine/pack/image_decode.h"
#include "engine/pack/pack_file.h"
#include "engine/pack/particle_definition.h"
#include "engine/pack/sound_file.h"

namespace casebook::assets {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The bytes of a pack file read as the game reads it (a regular file inside the pack, at most
// `cap` bytes); nothing, with `why` saying why, otherwise.
std::optional<Bytes> read_regular(const fs::path& dir, const std::string& name, std::size_t cap,
                                  std::string& why) {
  Bytes bytes;
  if (!engine::read_pack_file(dir.string(), name, cap, bytes, &why)) return std::nullopt;
  return bytes;
}

// Why the bytes do not open as a font the game takes (one that has Latin letters); empty when
// they do.
std::string font_refusal(const Bytes& bytes) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return engine::kFontDoesNotOpen;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, 20) : nullptr;
  if (font == nullptr) return engine::kFontDoesNotOpen;
  const bool has_letters = TTF_GlyphIsProvided32(font, 'A') != 0;
  TTF_CloseFont(font);
  return has_letters ? std::string() : engine::kFontLacksLetters;
}

// A file name with no directory part, safe to join to the pack directory.
bool plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

// Checks a particle plist as the game reads it (the same refusals for the same reasons), that
// it holds every key the engine needs, and that the texture the game would use decodes.
void check_particles(const fs::path& dir, const std::string& file, const Bytes& bytes,
                     std::vector<Shortfall>& out) {
  engine::ParticleDefinition def;
  std::string why;
  if (!engine::parse_particle_definition(reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                         def, &why)) {
    out.push_back({file, why});
    return;
  }
  pugi::xml_document doc;
  doc.load_buffer(bytes.data(), bytes.size());
  std::set<std::string> keys;
  for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key;
       key = key.next_sibling("key")) {
    if (key.next_sibling()) keys.insert(key.text().get());
  }
  auto require = [&](const std::vector<std::string>& list) {
    for (const std::string& key : list) {
      if (!keys.contains(key)) out.push_back({file, "particle key " + key + " missing"});
    }
  };
  require(required_particle_keys());
  require(def.emitter_type == 0 ? gravity_particle_keys() : radius_particle_keys());

  // The game takes the named texture, and the embedded image when there is none or it fails.
  bool named_texture_decodes = false;
  const std::string& texture = def.texture_file;
  if (texture.empty() && def.texture_data.empty()) {
    out.push_back({file, "names no textureFileName and embeds no textureImageData"});
  } else if (!texture.empty() && !plain_file_name(texture)) {
    out.push_back({file, "textureFileName \"" + texture + "\" is not a plain file name"});
  } else if (!texture.empty()) {
    const auto tex = read_regular(dir, texture, engine::kMaxImageFileBytes, why);
    int w = 0, h = 0;
    if (!tex) {
      out.push_back({file, "particle texture " + texture + " cannot be used: " + why});
    } else if (!engine::decode_png(tex->data(), tex->size(), w, h,
                                   static_cast<std::vector<std::uint8_t>*>(nullptr), &why)) {
      out.push_back({file, "particle texture " + texture + " cannot be used: " + why});
    } else {
      named_texture_decodes = true;
    }
  }
  int w = 0, h = 0;
  if (!named_texture_decodes && !def.texture_data.empty() &&
      !engine::decode_embedded_image(def.texture_data, w, h, nullptr, &why)) {
    out.push_back({file, "embedded image cannot be used: " + why});
  }
}

// Whether a picture's pixels are needed by the layout rules.
bool keeps_pixels(Role role) {
  return role == Role::jigsaw_part || role == Role::full_evidence;
}

}  // namespace

std::optional<Image> decode_png(const Bytes& bytes, bool keep_pixels, std::string* error) {
  Image img;
  if (!engine::decode_png(bytes.data(), bytes.size(), img.width, img.height,
                          keep_pixels ? &img.rgba : nullptr, error))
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
  std::string why;
  if (e.kind == Kind::sound || e.kind == Kind::music) {
    std::string head;
    const auto use = e.kind == Kind::sound ? engine::SoundUse::effect : engine::SoundUse::music;
    if (!engine::read_sound_file(dir.string(), e.file, use, head, &why)) {
      r.shortfalls.push_back(
          {e.file, why == "missing" ? "missing (" + std::string(kind_name(e.kind)) + ")" : why});
    }
    return r;
  }
  const std::size_t cap = e.kind == Kind::picture ? engine::kMaxImageFileBytes
                          : e.kind == Kind::font  ? engine::kMaxFontFileBytes
                                                  : engine::kMaxParticleFileBytes;
  const auto bytes = read_regular(dir, e.file, cap, why);
  if (!bytes) {
    r.shortfalls.push_back(
        {e.file, why == "missing" ? "missing (" + std::string(kind_name(e.kind)) + ")" : why});
    return r;
  }
  switch (e.kind) {
    case Kind::picture: {
      r.picture = decode_png(*bytes, keeps_pixels(e.role), &why);
      if (!r.picture) r.shortfalls.push_back({e.file, "not a PNG picture that decodes: " + why});
      break;
    }
    case Kind::sound:
    case Kind::music:
      break;
    case Kind::font:
      if (const std::string refusal = font_refusal(*bytes); !refusal.empty())
        r.shortfalls.push_back({e.file, refusal});
      break;
    case Kind::particles:
      check_particles(dir, e.file, *bytes, r.shortfalls);
      break;
    case Kind::notice:  // not read by the game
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
