// MPEG audio frame headers, read by the engine's sound check.
#include "assets/mp3_frames.h"

#include "engine/pack/sound_file.h"

namespace casebook::assets {

int count_mp3_frames(const std::vector<std::uint8_t>& bytes) {
  const std::uint8_t* data = bytes.data();
  std::size_t pos = engine::mp3_audio_start(data, bytes.size());
  while (pos < bytes.size() && data[pos] == 0) ++pos;  // padding after the tag
  int frames = 0;
  while (pos + 4 <= bytes.size()) {
    const std::size_t length = engine::mp3_frame_length(data + pos);
    if (length < 4 || pos + length > bytes.size()) break;
    ++frames;
    pos += length;
  }
  return frames;
}

}  // namespace casebook::assets
