// Checks an asset pack against the manifest: every file present and genuine, and the layout
// rules that follow from where the game shows its pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/image.h"

namespace casebook::assets {

// One thing the pack falls short in: the file it concerns and the rule it breaks.
struct Shortfall {
  std::string file;
  std::string rule;
};

// The decoded pictures of a pack by file name. Only jigsaw parts and the full evidence keep
// their pixels; every other picture keeps its size only.
using PictureMap = std::map<std::string, Image>;

// What the file checks found.
struct FileScan {
  PictureMap pictures;
  std::vector<Shortfall> shortfalls;
  int files_checked = 0;
};

// Decodes PNG bytes to a picture (its pixels only if `keep_pixels`) as the game does; nothing,
// with `error` saying why, when the bytes are not a PNG picture the game takes.
std::optional<Image> decode_png(const std::vector<std::uint8_t>& bytes, bool keep_pixels = true,
                                std::string* error = nullptr);

// Checks that every manifest file the game names exists under `dir` and is a genuine file of
// its kind, and that each particle definition's texture does. Reads only manifest names
// joined to `dir`, and particle textures with plain file names.
FileScan check_files(const std::filesystem::path& dir);

// Appends a shortfall for every layout rule the pictures break. Rules that need a picture
// which is missing or broken are skipped (its file check already reported it).
void check_layout(const PictureMap& pictures, std::vector<Shortfall>& out);

// Both checks over the pack in `dir`.
struct CheckResult {
  std::vector<Shortfall> shortfalls;
  int files_checked = 0;
};
CheckResult check_pack(const std::filesystem::path& dir);

}  // namespace casebook::assets
