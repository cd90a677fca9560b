// What a host that fetches the pack in parts knows of pictures whose files have not come yet:
// each one's size and opacity, as its PNG header gives them. A sprite made of such a picture
// has its size at once; its pixels are decoded once its file is here.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct PictureHeader {
  int width = 0;
  int height = 0;
  bool opaque = false;  // every pixel opaque, as the header says
};

// Records the header of `file` (a bare name under the asset root); a size that is not a
// picture's (0, negative, over the decoder's largest side) is ignored.
void know_picture_header(std::string file, PictureHeader header);
// The header known for `file`, or null.
const PictureHeader* known_picture_header(std::string_view file);
// Forgets every header (tests).
void forget_picture_headers();

}  // namespace engine
