// The floor of the phone bench: a page of an emscripten module linked as the game's is, that
// makes the canvas's WebGL context, clears one frame and stops. What the game's title costs
// beyond it is the game's own.
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace {

EM_BOOL frame(double, void*) {
  glClearColor(0.1f, 0.1f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EM_ASM({ window.drawnAt = performance.now(); });
  return EM_FALSE;
}

}  // namespace

int main() {
  double css_w = 0, css_h = 0;
  emscripten_get_element_css_size("#canvas", &css_w, &css_h);
  const double ratio = emscripten_get_device_pixel_ratio();
  emscripten_set_canvas_element_size("#canvas", static_cast<int>(std::lround(css_w * ratio)),
                                     static_cast<int>(std::lround(css_h * ratio)));
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) return 1;
  emscripten_webgl_make_context_current(context);
  emscripten_request_animation_frame_loop(frame, nullptr);
  return 0;
}
