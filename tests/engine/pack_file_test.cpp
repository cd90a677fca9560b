// Reading a pack's files: what is opened, what is refused and why, and sounds checked by
// their bytes before anything decodes them.
#include "engine/pack/pack_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/pack/sound_file.h"
#include "fixtures.h"

namespace {

namespace fs = std::filesystem;

TEST(PackFile, OnlyRegularFilesInsideThePackUnderTheirCap) {
  const std::string outside = fixtures::make_folder("pack_file_outside");
  fixtures::write_text(outside + "/secret.txt", "not the pack's");
  const std::string pack = fixtures::make_folder("pack_file");
  fs::create_directory(pack + "/sub");
  fixtures::write_text(pack + "/sub/kept.txt", "in a folder of the pack");
  // Each row's function puts its entry at the path it is given. It does nothing where the entry
  // was made above or must not exist.
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* error;  // null: read
  } rows[] = {
      {"plain.txt", [](const std::string& p) { fixtures::write_text(p, "twelve bytes"); }, nullptr},
      {"at-cap.txt", [](const std::string& p) { fixtures::write_text(p, std::string(64, 'x')); },
       nullptr},
      {"link-inside.txt", [](const std::string& p) { fs::create_symlink("sub/kept.txt", p); },
       nullptr},
      {"sub/kept.txt", [](const std::string&) {}, nullptr},
      {"absent.txt", [](const std::string&) {}, "missing"},
      {"dangling.txt", [](const std::string& p) { fs::create_symlink("gone.txt", p); }, "missing"},
      {"../pack_file_outside/secret.txt", [](const std::string&) {}, "missing"},
      {"over-cap.txt", [](const std::string& p) { fixtures::write_text(p, std::string(65, 'x')); },
       "a file over 64 bytes"},
      {"sparse.bin",
       [](const std::string& p) {
         // The file must exist before it can be resized. Growing it to 5 GiB writes no data, and
         // the cast keeps the shift from overflowing an int.
         fixtures::write_text(p, "");
         fs::resize_file(p, std::uintmax_t(5) << 30);
       },
       "a file over 64 bytes"},
      {"pipe.txt", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
      {"folder", [](const std::string& p) { fs::create_directory(p); }, "not a regular file"},
      {"device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       "a link out of the pack folder"},
      {"memory", [](const std::string& p) { fs::create_symlink("/proc/self/mem", p); },
       "a link out of the pack folder"},
      {"link-out.txt",
       [&](const std::string& p) { fs::create_symlink(outside + "/secret.txt", p); },
       "a link out of the pack folder"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    r.make(pack + "/" + r.name);
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The cap of 64 is inclusive: the row of 64 bytes is read and the row of 65 is refused.
    const bool read = engine::read_pack_file(pack, r.name, 64, bytes, &error);
    if (r.error) {
      EXPECT_FALSE(read);
      EXPECT_EQ(error, r.error);
      // A refusal must leave no partial content with the caller. Every row that is read has
      // content, so the opposite check holds for those.
      EXPECT_TRUE(bytes.empty());
    } else {
      EXPECT_TRUE(read) << error;
      EXPECT_FALSE(bytes.empty());
    }
  }
}

// n frames of MPEG 1 layer III at 128 kbit/s, 44.1 kHz: 417 bytes and 1152 samples each.
std::string mp3_frames(int n) {
  // 144 * 128000 / 44100 is 417.96, cut to 417 for a frame without padding. The filler byte is
  // never 0xff, so no frame header can seem to start inside a frame.
  std::string frame(417, '\x55');
  frame[0] = '\xff', frame[1] = '\xfb', frame[2] = '\x90', frame[3] = '\xc4';
  std::string b;
  for (int i = 0; i < n; ++i) b += frame;
  return b;
}

// The value's lowest `bytes` bytes, least significant first: le(36, 4) gives 24 00 00 00 in hex.
std::string le(std::uint64_t v, int bytes) {
  std::string b;
  // Shifting a 64-bit value by 64 or more is undefined, so bytes past the eighth are written as
  // zero; the 12-byte field in vorbis() needs this.
  for (int i = 0; i < bytes; ++i) b += char(i < 8 ? v >> (8 * i) : 0);
  return b;
}

// A WAV header of that format, rate and block size over `data_bytes` of samples.
std::string wav(unsigned format, std::uint32_t rate, unsigned block, std::uint32_t data_bytes) {
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
  // chunk header make 36, plus the samples. There is one channel, and the byte rate is rate *
  // block.
  return "RIFF" + le(36 + data_bytes, 4) + "WAVEfmt " + le(16, 4) + le(format, 2) + le(1, 2) +
         le(rate, 4) + le(rate * block, 4) + le(block, 2) + le(block * 8, 2) + "data" +
         le(data_bytes, 4) + std::string(data_bytes, '\0');
}

// An Ogg page of `packets` packets of one byte each, after an identification header page of
// that rate and long block size (as a power of two). Every packet, the header's too, counts
// as half a long block.
std::string vorbis(std::uint32_t rate, int long_block_log2, int packets) {
  // The block size byte holds the short block's power in its low four bits and the long block's in
  // its high four: 8 and 11 give 0xb8, for blocks of 256 and 2048 samples.
  std::string id = "\x01vorbis" + le(0, 4) + "\x01" + le(rate, 4) + le(0, 12) +
                   char(8 | (long_block_log2 << 4)) + "\x01";
  // The body must be count * lace bytes long. Count and lace each go into one byte, and a lace
  // under 255 ends its packet, so each entry is one whole packet. The zero bytes are built as
  // strings of length 1 because a "\0" literal would append nothing.
  auto page = [](const std::string& body, int count, unsigned lace) {
    std::string p = "OggS" + std::string(1, '\0') + std::string(1, '\0') + le(0, 8) + le(1, 4) +
                    le(0, 4) + le(0, 4) + char(count);
    for (int i = 0; i < count; ++i) p += char(lace);
    return p + body;
  };
  return page(id, 1, unsigned(id.size())) +
         page(std::string(std::size_t(packets), 'x'), packets, 1);
}

TEST(SoundFile, EffectsAreHeldToTenSecondsWhateverTheirFormat) {
  // Both runs must be counted: 400 frames last 10.4 s, while a count that stopped at the zero
  // bytes would find 5.2 s and let the sound through.
  std::string resynced = mp3_frames(200) + std::string(1000, '\0') + mp3_frames(200);
  const struct {
    const char* what;
    std::string bytes;
    const char* format;  // null: refused
    // The Vorbis bound counts the header packet: 101 packets of 1024 samples at 44100 Hz make 2.35
    // s. At 8 kHz, 251 packets of 4096 make 128.5 s, told as 129 s. The ADPCM row has 48000 bytes,
    // so 96000 samples, or 12 s at 8000 Hz.
    double seconds;      // its bound, or the words of its refusal below
    const char* error;
  } rows[] = {
      {"an MP3 of 9.9 s", mp3_frames(380), "MP3", 380 * 1152 / 44100.0, nullptr},
      {"an MP3 of 10.4 s", mp3_frames(400), nullptr, 0, "a sound effect of 10.4 s"},
      {"frames after bytes that are not", resynced, nullptr, 0, "a sound effect of 10.4 s"},
      {"a WAV of 2 s", wav(1, 22050, 2, 88200), "WAV", 2, nullptr},
      {"a WAV of 12 s", wav(1, 8000, 1, 96000), nullptr, 0, "a sound effect of 12.0 s"},
      {"ADPCM counted at two samples a byte", wav(0x11, 8000, 256, 48000), nullptr, 0,
       "a sound effect of 12.0 s"},
      {"a WAV of no sample rate", wav(1, 0, 2, 100), nullptr, 0, "no usable format chunk"},
      {"Vorbis of 100 packets", vorbis(44100, 11, 100), "Ogg Vorbis", 101 * 1024 / 44100.0,
       nullptr},
      {"Vorbis of 250 long packets at 8 kHz", vorbis(8000, 13, 250), nullptr, 0,
       "a sound effect of 129 s"},
      {"text", "not a sound at all", nullptr, 0, "not an MP3, WAV or Ogg Vorbis sound"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::string error;
    engine::SoundInfo info;
    const bool ok = engine::check_sound(reinterpret_cast<const std::uint8_t*>(r.bytes.data()),
                                        r.bytes.size(), engine::SoundUse::effect, &error, &info);
    EXPECT_EQ(ok, r.format != nullptr) << error;
    if (r.format) {
      EXPECT_STREQ(info.format, r.format);
      EXPECT_NEAR(info.max_seconds, r.seconds, 1e-6);
    } else {
      // The row's words need only appear somewhere in the message, unlike the pack file errors
      // above, which must match exactly.
      EXPECT_NE(error.find(r.error), std::string::npos) << error;
    }
  }
  // Music streams: its length is not held, only its format.
  const std::string long_music = mp3_frames(1000);
  // These 1000 frames last 26.1 s, well past the limit for an effect, so passing here depends on
  // the use given.
  EXPECT_TRUE(engine::check_sound(reinterpret_cast<const std::uint8_t*>(long_music.data()),
                                  long_music.size(), engine::SoundUse::music));
}

}  // namespace
