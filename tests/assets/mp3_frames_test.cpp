// Recognising MP3 data by its frames.
#include "assets/mp3_frames.h"

#include <gtest/gtest.h>

namespace casebook::assets {
namespace {

// n frames of MPEG 1 layer III at 128 kbps, 44.1 kHz, no padding: 417 bytes each.
std::vector<std::uint8_t> frames(int n) {
  std::vector<std::uint8_t> b;
  for (int i = 0; i < n; ++i) {
    // The filler 0x55 can't be taken for a frame sync, which starts with 0xFF. The length is 144 *
    // 128000 / 44100, rounded down to 417.
    std::vector<std::uint8_t> f(417, 0x55);
    f[0] = 0xFF;
    f[1] = 0xFB;
    f[2] = 0x90;
    f[3] = 0xC4;
    b.insert(b.end(), f.begin(), f.end());
  }
  return b;
}

TEST(Mp3Frames, CountsChainedFramesAfterAnyTag) {
  // A ten-byte ID3v2 header whose last four bytes give a body size of 5, then that body. The first
  // frame therefore starts at byte 15.
  std::vector<std::uint8_t> tagged{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5};
  const auto three = frames(3);
  tagged.insert(tagged.end(), three.begin(), three.end());

  std::vector<std::uint8_t> truncated = frames(3);
  // Leaves 407 of the last frame's 417 bytes, so only the two whole frames count.
  truncated.resize(truncated.size() - 10);

  std::vector<std::uint8_t> layer_two = frames(3);
  // Only the first frame's header is changed. The expected count is still 0, so counting must not
  // skip ahead to the two good frames behind it.
  layer_two[1] = 0xFD;  // layer II

  std::vector<std::uint8_t> bad_rate = frames(3);
  bad_rate[2] = 0xF0;  // bit rate index 15

  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int expected;
  } rows[] = {
      {"plain frames", frames(3), 3},
      {"after an ID3v2 tag", tagged, 3},
      {"last frame cut short", truncated, 2},
      {"layer II", layer_two, 0},
      {"bad bit rate", bad_rate, 0},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, 0},
      {"empty", {}, 0},
  };
  for (const auto& r : rows) EXPECT_EQ(count_mp3_frames(r.bytes), r.expected) << r.what;
}

}  // namespace
}  // namespace casebook::assets
