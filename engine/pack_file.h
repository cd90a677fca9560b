// Reading a pack's files. A pack is anyone's files: a file is opened only when it is a
// regular file inside the pack folder once links are resolved, it is opened without waiting
// (a named pipe never blocks), and it is refused by its size before any byte is read. The
// game and the pack checker read through here, so they refuse the same files for the same
// reasons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The largest font file and sound file read (a font is kept in memory while open; an effect
// is decoded whole, music is streamed).
inline constexpr std::size_t kMaxFontFileBytes = 32u << 20;
inline constexpr std::size_t kMaxEffectFileBytes = 16u << 20;
inline constexpr std::size_t kMaxMusicFileBytes = 64u << 20;

// Why a font file is refused, in the game and the checker alike.
inline constexpr const char* kFontDoesNotOpen = "not a TrueType font that opens";
inline constexpr const char* kFontLacksLetters = "a font without the letter A (no Latin text)";

// The reason given for a file over `cap` bytes ("a file over 64 MB").
std::string over_cap_reason(std::size_t cap);

// Opens `name` in `folder` for reading: a descriptor, or -1 with `error` saying why ("missing",
// "a link out of the pack folder", "not a regular file", "a file over N MB", "unreadable").
// Names that are absolute or hold ".." are refused as missing. `size` gets the file's size.
int open_pack_file(const std::string& folder, std::string_view name, std::size_t cap,
                   std::string* error = nullptr, std::size_t* size = nullptr);

// Reads the whole of `name` in `folder` under the same rules.
bool read_pack_file(const std::string& folder, std::string_view name, std::size_t cap,
                    std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

// Reads a file at `path` with the same rules except where it lies (for files named outside
// any pack, such as a host's own).
bool read_capped_file(const std::string& path, std::size_t cap, std::vector<std::uint8_t>& bytes,
                      std::string* error = nullptr);

}  // namespace engine
