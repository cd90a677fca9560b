/*
 * Does the GL side of the texture table: upload creates or refills a texture and leaves it bound,
 * so a caller that tracks bindings must treat its own record as stale afterwards.
 */
#include "engine/backends/gles2/gl_textures.h"

#include <GLES2/gl2.h>

namespace engine {

unsigned GlTextures::upload(unsigned name, const Source& source) {
  GLuint n = name;
  if (n == 0) glGenTextures(1, &n);
  glBindTexture(GL_TEXTURE_2D, n);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // GL ES 2 samples sizes that are not powers of two only with clamped edges and a filter without
  // mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, source.width, source.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               source.pixels);
  return n;
}

void GlTextures::release(unsigned name) {
  const GLuint n = name;
  glDeleteTextures(1, &n);
}

}  // namespace engine
