// GL ES 2 entry points that do no drawing: they count draw calls and hand out names, so the
// benchmark times the engine's own CPU work and none of the driver's.
#include "bench/limits/gl_stub.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace gl_stub {
// Stands in for the GL driver by answering each call at once with just enough for a renderer's
// set-up to succeed: non-zero object names, successful compile and link results, and fixed
// attribute and uniform locations. Texture binds, indexed draws and texture uploads add to shared
// totals, and the remaining calls discard their arguments. Nothing here resets the totals, so a
// figure for one stretch of work is the difference between two readings.
Counters counters;
}  // namespace gl_stub

namespace {
// Starts at 1 because GL reserves 0 for "no object". Shaders, programs, buffers and textures share
// this counter, so a name is unique across kinds; deleting gives none back.
GLuint next_name = 1;
}  // namespace

extern "C" {
// C linkage gives these definitions the unmangled names that callers of the GL headers link
// against.
void GL_APIENTRY glActiveTexture(GLenum) {}
void GL_APIENTRY glAttachShader(GLuint, GLuint) {}
void GL_APIENTRY glBindBuffer(GLenum, GLuint) {}
void GL_APIENTRY glBindTexture(GLenum, GLuint) {
  // Counts calls, not changes: binding the same texture twice, or binding 0, still adds one each
  // time.
  ++gl_stub::counters.texture_binds;
}
void GL_APIENTRY glBlendFuncSeparate(GLenum, GLenum, GLenum, GLenum) {}
void GL_APIENTRY glBufferData(GLenum, GLsizeiptr, const void*, GLenum) {}
void GL_APIENTRY glBufferSubData(GLenum, GLintptr, GLsizeiptr, const void*) {}
void GL_APIENTRY glClear(GLbitfield) {}
void GL_APIENTRY glClearColor(GLfloat, GLfloat, GLfloat, GLfloat) {}
void GL_APIENTRY glCompileShader(GLuint) {}
GLuint GL_APIENTRY glCreateProgram() {
  return next_name++;
}
GLuint GL_APIENTRY glCreateShader(GLenum) {
  return next_name++;
}
void GL_APIENTRY glDeleteBuffers(GLsizei, const GLuint*) {}
void GL_APIENTRY glDeleteProgram(GLuint) {}
void GL_APIENTRY glDeleteShader(GLuint) {}
void GL_APIENTRY glDeleteTextures(GLsizei, const GLuint*) {}
void GL_APIENTRY glDisable(GLenum) {}
void GL_APIENTRY glDrawElements(GLenum, GLsizei, GLenum, const void*) {
  // One call adds one, however many indices it covers.
  ++gl_stub::counters.draw_calls;
}
void GL_APIENTRY glEnable(GLenum) {}
void GL_APIENTRY glEnableVertexAttribArray(GLuint) {}
void GL_APIENTRY glGenBuffers(GLsizei n, GLuint* names) {
  // With next_name at 5, a request for three fills in 5, 6 and 7 and leaves 8 for the next caller.
  for (GLsizei i = 0; i < n; ++i) names[i] = next_name++;
}
void GL_APIENTRY glGenTextures(GLsizei n, GLuint* names) {
  for (GLsizei i = 0; i < n; ++i) names[i] = next_name++;
}
GLint GL_APIENTRY glGetAttribLocation(GLuint, const GLchar* name) {
  // The locations are distinct for the two names tested; any other attribute shares 2.
  if (std::strcmp(name, "a_position") == 0) return 0;
  if (std::strcmp(name, "a_texcoord") == 0) return 1;
  return 2;
}
void GL_APIENTRY glGetProgramInfoLog(GLuint, GLsizei, GLsizei* length, GLchar* log) {
  // Either pointer may be null; a caller that passes both gets an empty, terminated log.
  if (length) *length = 0;
  if (log) *log = 0;
}
// Every query gets GL_TRUE, whatever was asked, so a link status check passes.
void GL_APIENTRY glGetProgramiv(GLuint, GLenum, GLint* value) {
  *value = GL_TRUE;
}
void GL_APIENTRY glGetShaderInfoLog(GLuint, GLsizei, GLsizei* length, GLchar* log) {
  if (length) *length = 0;
  if (log) *log = 0;
}
void GL_APIENTRY glGetShaderiv(GLuint, GLenum, GLint* value) {
  *value = GL_TRUE;
}
GLint GL_APIENTRY glGetUniformLocation(GLuint, const GLchar* name) {
  // Neither answer is -1, GL's value for a uniform that was not found.
  return std::strcmp(name, "u_texture") == 0 ? 1 : 0;
}
void GL_APIENTRY glLinkProgram(GLuint) {}
void GL_APIENTRY glPixelStorei(GLenum, GLint) {}
void GL_APIENTRY glShaderSource(GLuint, GLsizei, const GLchar* const*, const GLint*) {}
void GL_APIENTRY glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                              const void*) {
  // Counts each image specification, including one that passes no pixels.
  ++gl_stub::counters.uploads;
}
void GL_APIENTRY glTexParameteri(GLenum, GLenum, GLint) {}
void GL_APIENTRY glUniform1i(GLint, GLint) {}
void GL_APIENTRY glUniform4f(GLint, GLfloat, GLfloat, GLfloat, GLfloat) {}
void GL_APIENTRY glUseProgram(GLuint) {}
void GL_APIENTRY glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) {}
void GL_APIENTRY glViewport(GLint, GLint, GLsizei, GLsizei) {}
}
