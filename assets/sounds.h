// Short distinct tones and a seamless music loop, encoded as MP3 with the lame encoder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace casebook::assets {

inline constexpr int kSampleRate = 44100;

// Mono 16-bit samples of the placeholder for sound file `name`; music loops seamlessly.
std::vector<std::int16_t> synthesize(const std::string& name, bool music);

// A RIFF WAVE file holding mono 16-bit samples at kSampleRate.
std::vector<std::uint8_t> encode_wav(const std::vector<std::int16_t>& samples);

// Encodes `wav_file` to `mp3_file` by running the lame program (no shell); throws
// std::runtime_error when it cannot be run or fails.
void run_lame(const std::filesystem::path& lame, const std::filesystem::path& wav_file,
              const std::filesystem::path& mp3_file);

// Runs args[0] with `args` (no shell) and waits for it; throws std::runtime_error when it
// cannot be run or does not exit with 0.
void run_program(std::vector<std::string> args);

}  // namespace casebook::assets
