// The bars around the letterboxed picture, drawn with GL by the hosts that own a GL surface
// (desktop, web); the game then draws its picture over them.
#pragma once

#include <GLES2/gl2.h>

#include "hosts/common/letterbox.h"

namespace hostcommon {

// The bars' grey, dark enough to leave the picture the eye's whole attention.
constexpr float kBarGrey = 18.0f / 255;

// Fills the whole surface with the bars' colour where the picture leaves bars.
inline void clear_bars(const Letterbox& box) {
  if (!box.has_bars()) return;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kBarGrey, kBarGrey, kBarGrey, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 0, 0, 1);  // the renderer's own clear colour
}

}  // namespace hostcommon
