// Sound files checked before anything decodes them: the format read from the bytes (MP3, WAV
// or Ogg Vorbis, whatever the name says) and, for an effect, an upper bound on how long it
// plays, so an effect that would decode to more than kMaxEffectSeconds is refused at load. One
// check for every audio backend and the pack checker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The longest an effect may play; decoded at 44.1 kHz stereo that is 1.7 MB.
inline constexpr double kMaxEffectSeconds = 10;
// The bytes from the start of a music file that its check reads (music is streamed).
inline constexpr std::size_t kMusicCheckBytes = 64u << 10;

enum class SoundUse { effect, music };

struct SoundInfo {
  const char* format = "";  // "MP3", "WAV", "Ogg Vorbis"
  double max_seconds = 0;   // at most this long once decoded (effects only)
};

// Checks sound bytes (a music file's first kMusicCheckBytes bytes, an effect's whole file);
// false, with `error` saying why, when they are not a sound of a known format or an effect
// could play longer than kMaxEffectSeconds.
bool check_sound(const std::uint8_t* data, std::size_t size, SoundUse use,
                 std::string* error = nullptr, SoundInfo* info = nullptr);

// Reads the pack's sound file `name` in `folder` as read_pack_file does (an effect whole, at
// most kMaxEffectFileBytes; music its first bytes, the file at most kMaxMusicFileBytes) and
// checks it. `bytes` gets what was read.
bool read_sound_file(const std::string& folder, const std::string& name, SoundUse use,
                     std::string& bytes, std::string* error = nullptr, SoundInfo* info = nullptr);

// The length in bytes of the MPEG audio layer III frame whose 4-byte header is at p (0 if
// none is), with its samples per channel and sample rate.
std::size_t mp3_frame_length(const std::uint8_t* p, int* samples = nullptr,
                             int* sample_rate = nullptr);

// Where MPEG audio starts: after an ID3v2 tag, if there is one.
std::size_t mp3_audio_start(const std::uint8_t* data, std::size_t size);

}  // namespace engine
