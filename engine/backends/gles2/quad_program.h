// The one shader program every quad is drawn with: textured, tinted by its vertex colour,
// positions in design units mapped onto the frame by a scale and an offset.
#pragma once

#include <string>

namespace engine {

struct QuadProgram {
  unsigned program = 0;
  int a_position = -1, a_texcoord = -1, a_color = -1;
  int u_transform = -1, u_texture = -1;

  // Compiles and links in the current context; false with the GL log in error.
  bool build(std::string& error);
  // Deletes the program (the context must be current).
  void destroy();
};

}  // namespace engine
