#include "engine/pack/sound_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/pack/pack_file.h"

namespace engine {
namespace {

bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | (p[1] << 8));
}

// Samples per channel over every frame in the data, resynchronising past bytes that are not
// a frame as a decoder would; frames counts the frames found, free_format any frame of no
// stated bit rate (its length cannot be bounded).
double mp3_seconds(const std::uint8_t* data, std::size_t size, int& frames, bool& free_format) {
  double seconds = 0;
  frames = 0;
  free_format = false;
  for (std::size_t pos = mp3_audio_start(data, size); pos + 4 <= size;) {
    int samples = 0, rate = 0;
    const std::size_t length = mp3_frame_length(data + pos, &samples, &rate);
    if (length >= 4) {
      ++frames;
      seconds += double(samples) / rate;
      pos += length;
      continue;
    }
    if (data[pos] == 0xFF && (data[pos + 1] & 0xE0) == 0xE0 && (data[pos + 2] >> 4) == 0 &&
        ((data[pos + 1] >> 1) & 3) == 1)
      free_format = true;
    ++pos;
  }
  return seconds;
}

// Counts the MP3 frames that follow each other from the start of the audio.
int chained_mp3_frames(const std::uint8_t* data, std::size_t size) {
  std::size_t pos = mp3_audio_start(data, size);
  while (pos < size && data[pos] == 0) ++pos;  // padding after the tag
  int frames = 0;
  while (pos + 4 <= size) {
    const std::size_t length = mp3_frame_length(data + pos);
    if (length < 4 || pos + length > size) break;
    ++frames;
    pos += length;
  }
  return frames;
}

// A RIFF WAVE file: its longest decoded length from the format and data chunks.
bool wav_seconds(const std::uint8_t* data, std::size_t size, double& seconds, std::string* error) {
  unsigned format = 0, channels = 0, rate = 0, block = 0, bits = 0;
  bool have_format = false;
  std::size_t data_bytes = 0;
  for (std::size_t pos = 12; pos + 8 <= size;) {
    const std::uint32_t length = le32(data + pos + 4);
    const std::size_t body = pos + 8;
    const std::size_t avail = std::min<std::size_t>(length, size - body);
    if (std::memcmp(data + pos, "fmt ", 4) == 0 && avail >= 16) {
      format = le16(data + body);
      channels = le16(data + body + 2);
      rate = le32(data + body + 4);
      block = le16(data + body + 12);
      bits = le16(data + body + 14);
      have_format = true;
    } else if (std::memcmp(data + pos, "data", 4) == 0) {
      data_bytes += avail;
    }
    if (length > size - body) break;
    pos = body + length + (length & 1);
  }
  if (!have_format || channels == 0 || rate == 0)
    return fail(error, "not a WAV sound: no usable format chunk");
  // Plain samples (PCM, float, or either in an extensible header) come a block per frame;
  // anything compressed gives at most two samples a byte (4-bit ADPCM).
  const bool plain = format == 1 || format == 3 || format == 0xFFFE;
  const double frames = plain && block > 0 && bits > 0 ? double(data_bytes) / block
                                                       : double(data_bytes) * 2 / channels;
  seconds = frames / rate;
  return true;
}

// An Ogg Vorbis stream: its longest decoded length from the packets of every page and the
// largest block its identification header allows (a packet gives at most half a block).
bool vorbis_seconds(const std::uint8_t* data, std::size_t size, double& seconds,
                    std::string* error) {
  // The first page holds the identification header: "\x01vorbis", version, channels, rate,
  // bit rates, block sizes.
  if (size < 28 + 30 || std::memcmp(data + 28, "\x01vorbis", 7) != 0)
    return fail(error, "not an Ogg Vorbis sound: no Vorbis header");
  const std::uint8_t* id = data + 28;
  const unsigned channels = id[11];
  const std::uint32_t rate = le32(id + 12);
  const unsigned long_block = 1u << (id[28] >> 4);
  if (channels == 0 || rate == 0) return fail(error, "not an Ogg Vorbis sound: no sample rate");
  double packets = 0;
  for (std::size_t pos = 0; pos + 27 <= size;) {
    if (std::memcmp(data + pos, "OggS", 4) != 0) {
      ++pos;  // a decoder looks for the next page
      continue;
    }
    const unsigned segments = data[pos + 26];
    if (pos + 27 + segments > size) break;
    std::size_t body = 0;
    for (unsigned i = 0; i < segments; ++i) {
      const unsigned lace = data[pos + 27 + i];
      body += lace;
      if (lace < 255) ++packets;
    }
    pos += 27 + segments + body;
  }
  seconds = packets * (long_block / 2) / rate;
  return true;
}

std::string seconds_text(double s) {
  char text[32];
  std::snprintf(text, sizeof text, s < 100 ? "%.1f" : "%.0f", s);
  return text;
}

}  // namespace

std::size_t mp3_frame_length(const std::uint8_t* p, int* samples, int* sample_rate) {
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
  const int rate = kSampleRates[version == 0 ? 0 : version - 1][sample_index];
  const int padding = (p[2] >> 1) & 1;
  if (samples) *samples = v1 ? 1152 : 576;
  if (sample_rate) *sample_rate = rate;
  return std::size_t((v1 ? 144 : 72) * kbps * 1000 / rate + padding);
}

std::size_t mp3_audio_start(const std::uint8_t* b, std::size_t size) {
  if (size >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
    const std::size_t tag = (std::size_t(b[6] & 0x7F) << 21) | (std::size_t(b[7] & 0x7F) << 14) |
                            (std::size_t(b[8] & 0x7F) << 7) | std::size_t(b[9] & 0x7F);
    const bool footer = (b[5] & 0x10) != 0;
    return 10 + tag + (footer ? 10 : 0);
  }
  return 0;
}

bool check_sound(const std::uint8_t* data, std::size_t size, SoundUse use, std::string* error,
                 SoundInfo* info) {
  SoundInfo found;
  double seconds = 0;
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) {
    found.format = "WAV";
    if (!wav_seconds(data, size, seconds, error)) return false;
  } else if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
    found.format = "Ogg Vorbis";
    if (!vorbis_seconds(data, size, seconds, error)) return false;
  } else if (chained_mp3_frames(data, size) >= 2) {
    found.format = "MP3";
    int frames = 0;
    bool free_format = false;
    seconds = mp3_seconds(data, size, frames, free_format);
    if (use == SoundUse::effect && free_format)
      return fail(error, "an MP3 with free-format frames, whose length cannot be told");
  } else {
    return fail(error, "not an MP3, WAV or Ogg Vorbis sound");
  }
  if (use == SoundUse::effect && !(seconds <= kMaxEffectSeconds)) {
    return fail(error, "a sound effect of " + seconds_text(seconds) + " s, over the " +
                           seconds_text(kMaxEffectSeconds) + " s an effect may last");
  }
  found.max_seconds = use == SoundUse::effect ? seconds : 0;
  if (info) *info = found;
  return true;
}

bool read_sound_file(const std::string& folder, const std::string& name, SoundUse use,
                     std::string& bytes, std::string* error, SoundInfo* info) {
  const std::size_t cap = use == SoundUse::effect ? kMaxEffectFileBytes : kMaxMusicFileBytes;
  const std::size_t limit = use == SoundUse::effect ? cap : kMusicCheckBytes;
  std::vector<std::uint8_t> read;
  if (!read_pack_file_start(folder, name, cap, limit, read, error)) {
    bytes.clear();
    return false;
  }
  bytes.assign(read.begin(), read.end());
  return check_sound(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), use, error,
                     info);
}

}  // namespace engine
