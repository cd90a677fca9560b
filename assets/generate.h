// Writes the complete placeholder asset pack.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "assets/manifest.h"

namespace casebook::assets {

// The programs and files the generator needs from the system.
struct Tools {
  std::filesystem::path font;    // DejaVu Sans Bold: draws all words, cut down as the game's font
  std::filesystem::path lame;    // the MP3 encoder
  std::filesystem::path emoji;   // Noto Color Emoji: the things, people and props
  std::filesystem::path subset;  // fonttools' pyftsubset, which cuts the game's font
  std::filesystem::path font_copyright;  // Debian's copyright file of the font's package
};

// The printable ASCII characters, which the game's font keeps: the game draws digits and ':',
// and takes only a font with Latin letters.
inline constexpr const char* kFontCharacters = "U+0020-007E";

// How the pictures look: drawn as what they are, or as boxes labelled with their file names.
enum class Style { drawn, labels };

// The tools found when the generator was built.
Tools default_tools();

// The bytes of one picture, particle definition or font file of the pack (not sounds); the
// font is cut down in `scratch`.
std::vector<std::uint8_t> render_entry(const Entry& entry, const Tools& tools,
                                       Style style = Style::drawn,
                                       const std::filesystem::path& scratch = {});

// The font's notice: what the pack's font is, then the copyright and licence that Debian's
// copyright file (machine-readable format) gives for the font files ("Files: *"). Throws
// std::runtime_error when the file cannot be read or lacks them.
std::string font_notice(const std::filesystem::path& copyright);

// Writes every manifest file into `dir` (created if needed), and the page's icon beside
// them; the same bytes on every run. The folder holds nothing else afterwards: what an earlier
// generation left there is removed first. A folder that holds files but none a generation
// writes is refused, untouched.
// Throws std::runtime_error on the first file it cannot write, or on a refused folder.
void generate_pack(const std::filesystem::path& dir, const Tools& tools = default_tools(),
                   Style style = Style::drawn);

// Writes `bytes` to `path`, replacing it; throws std::runtime_error on failure.
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace casebook::assets
