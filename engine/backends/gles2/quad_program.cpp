/*
 * Holds the GLSL sources of the quad shader and turns them into a linked program. Both stages are
 * compiled first, then linked, and the attribute and uniform locations are looked up by the names
 * used in the sources, so a rename must be made in both places. The struct's fields change only
 * after a successful link; each failure path deletes the GL objects made so far.
 */
#include "engine/backends/gles2/quad_program.h"

#include <GLES2/gl2.h>

#include <vector>

namespace engine {
namespace {

// GLSL ES 1.00 source; desktop GL contexts with ES 2 compatibility take it as it is.
constexpr const char* kVertexSource = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;
uniform vec4 u_transform;
varying vec2 v_texcoord;
varying vec4 v_color;
void main() {
  gl_Position = vec4(a_position * u_transform.xy + u_transform.zw, 0.0, 1.0);
  v_texcoord = a_texcoord;
  v_color = a_color;
}
)";

// The precision line is required: GLSL ES fragment shaders have no default precision for floats.
constexpr const char* kFragmentSource = R"(#version 100
precision mediump float;
varying vec2 v_texcoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = texture2D(u_texture, v_texcoord) * v_color;
}
)";

// The info log of a shader or program.
std::string info_log(GLuint object, bool is_program) {
  GLint length = 0;
  if (is_program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating null in the length. With no log the single zeroed char still yields
  // a valid empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
  if (is_program)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

// Compiles one shader stage; 0 with the log in error.
GLuint compile(GLenum stage, const char* source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  // Starting from GL_FALSE makes a status query that writes nothing count as a failed compile.
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = info_log(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool QuadProgram::build(std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexSource, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Shaders attached to a program are only marked for deletion here; GL frees them once the
  // program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = info_log(p, true);
    glDeleteProgram(p);
    return false;
  }
  program = p;
  a_position = glGetAttribLocation(p, "a_position");
  a_texcoord = glGetAttribLocation(p, "a_texcoord");
  a_color = glGetAttribLocation(p, "a_color");
  u_transform = glGetUniformLocation(p, "u_transform");
  u_texture = glGetUniformLocation(p, "u_texture");
  return true;
}

void QuadProgram::destroy() {
  if (program) glDeleteProgram(program);
  // Zeroing the name makes a second destroy do nothing; the locations keep their old values until
  // the next build.
  program = 0;
}

}  // namespace engine
