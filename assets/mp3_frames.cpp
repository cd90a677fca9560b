// MPEG audio frame headers: sync word, version, layer, bit rate, sample rate, padding.
#include "assets/mp3_frames.h"

#include <cstddef>

namespace casebook::assets {
namespace {

// The length in bytes of the layer III frame whose header starts at p, or 0 if none does.
std::size_t frame_length(const std::uint8_t* p) {
  static constexpr int kRatesV1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                       112, 128, 160, 192, 224, 256, 320, 0};
  static constexpr int kRatesV2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                       64, 80, 96, 112, 128, 144, 160, 0};
  static constexpr int kSampleRates[3][3] = {
      {11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
  const int version = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
  const int layer = (p[1] >> 1) & 3;    // 1: layer III
  const int rate_index = p[2] >> 4;
  const int sample_index = (p[2] >> 2) & 3;
  if (version == 1 || layer != 1 || rate_index == 0 || rate_index == 15 || sample_index == 3) {
    return 0;
  }
  const bool v1 = version == 3;
  const int kbps = v1 ? kRatesV1[rate_index] : kRatesV2[rate_index];
  const int sample_rate = kSampleRates[version == 0 ? 0 : version - 1][sample_index];
  const int padding = (p[2] >> 1) & 1;
  return std::size_t((v1 ? 144 : 72) * kbps * 1000 / sample_rate + padding);
}

// Where the audio starts: after an ID3v2 tag ("ID3", version, flags, 28-bit size).
std::size_t audio_start(const std::vector<std::uint8_t>& b) {
  if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
    const std::size_t size = (std::size_t(b[6] & 0x7F) << 21) | (std::size_t(b[7] & 0x7F) << 14) |
                             (std::size_t(b[8] & 0x7F) << 7) | std::size_t(b[9] & 0x7F);
    const bool footer = (b[5] & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
  }
  return 0;
}

}  // namespace

int count_mp3_frames(const std::vector<std::uint8_t>& bytes) {
  std::size_t pos = audio_start(bytes);
  while (pos < bytes.size() && bytes[pos] == 0) ++pos;  // padding after the tag
  int frames = 0;
  while (pos + 4 <= bytes.size()) {
    const std::size_t length = frame_length(&bytes[pos]);
    if (length < 4 || pos + length > bytes.size()) break;
    ++frames;
    pos += length;
  }
  return frames;
}

}  // namespace casebook::assets
