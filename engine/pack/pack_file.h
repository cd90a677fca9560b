// Reading a pack's files. A pack is anyone's files: a file is opened only when it is a
// regular file inside the pack folder once links are resolved, it is opened without waiting
// (a named pipe never blocks), and it is refused by its size before any byte is read. The
// game and the pack checker read through here, so they refuse the same files for the same
// reasons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Reads at most the first `limit` bytes of `name` in `folder` under the same rules (the whole
// file must still be within `cap`).
bool read_pack_file_start(const std::string& folder, std::string_view name, std::size_t cap,
                          std::size_t limit, std::vector<std::uint8_t>& bytes,
                          std::string* error = nullptr);

// One open file of a pack source.
class PackEntry {
 public:
  virtual ~PackEntry() = default;
  // The file's length in bytes, known before any byte is read.
  virtual std::uint64_t size() const = 0;
  // Reads up to `count` bytes: the number read, 0 at the end, -1 on an error.
  virtual long long read(void* into, std::size_t count) = 0;
};

// A pack whose files are not a folder's, such as the assets inside an Android app's APK. It is
// asked only for plain names (not absolute, no ".." part); the size cap is checked on the size
// it reports before any byte is read, as for a folder's file. Sources may be read from any
// thread.
class PackSource {
 public:
  virtual ~PackSource() = default;
  // Opens `name`: null, with `error` saying why ("missing", "unreadable"), when it cannot.
  virtual std::unique_ptr<PackEntry> open(const std::string& name, std::string* error) const = 0;
};

// From now on the pack named `folder` (an asset root, a checker's folder) is read from `source`
// instead of the file system; a null source gives the name back to the file system. Such a pack
// has no descriptors: open_pack_file refuses its files as unreadable.
void mount_pack_source(const std::string& folder, std::shared_ptr<const PackSource> source);

// Reads a file at `path` with the same rules except where it lies (for files named outside
// any pack, such as a host's own).
bool read_capped_file(const std::string& path, std::size_t cap, std::vector<std::uint8_t>& bytes,
                      std::string* error = nullptr);

}  // namespace engine
