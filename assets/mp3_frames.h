// Recognises MPEG audio layer III data by walking its frame headers.
#pragma once

#include <cstdint>
#include <vector>

namespace casebook::assets {

// How many valid layer III frames follow each other from the start of the audio (after an
// ID3v2 tag, if any); 0 when the data does not start with a frame.
int count_mp3_frames(const std::vector<std::uint8_t>& bytes);

}  // namespace casebook::assets
