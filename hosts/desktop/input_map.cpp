/*
 * Translates SDL events into host commands, remembering just enough to keep them consistent. map
 * picks the command by event type and hands finger events to finger and focus or visibility
 * changes to pause_to. The held mouse button, the pause state and the finger ids persist between
 * events, so events must be passed in the order they arrive. set_sizes must be called again after
 * a resize, or positions are scaled by the old sizes.
 */
#include "hosts/desktop/input_map.h"

namespace desktop {

using Kind = HostCommand::Kind;

void InputMap::set_sizes(int window_w, int window_h, int drawable_w, int drawable_h) {
  // Sizes of zero or less become 1, which avoids a division by zero below. With an 800-point
  // window and a 1600-pixel drawable the factor is 2, so a click at x = 100 lands on pixel 200.
  drawable_w_ = drawable_w > 0 ? drawable_w : 1;
  drawable_h_ = drawable_h > 0 ? drawable_h : 1;
  points_to_pixels_x_ = window_w > 0 ? static_cast<float>(drawable_w_) / window_w : 1.0f;
  points_to_pixels_y_ = window_h > 0 ? static_cast<float>(drawable_h_) / window_h : 1.0f;
}

HostCommand InputMap::pause_to(bool paused) {
  // One change can bring several events, such as minimised and focus lost; only the first yields a
  // command.
  if (paused == paused_) return {};
  paused_ = paused;
  return {paused ? Kind::pause : Kind::resume};
}

int InputMap::finger_id(SDL_FingerID finger, bool forget) {
  auto it = fingers_.find(finger);
  int id = 0;
  if (it != fingers_.end()) {
    id = it->second;
    if (forget) fingers_.erase(it);
    return id;
  }
  // The lowest id no finger holds, so ids stay small and are reused.
  for (id = 1;; ++id) {
    bool taken = false;
    for (const auto& [f, used] : fingers_) taken = taken || used == id;
    if (!taken) break;
  }
  if (!forget) fingers_[finger] = id;
  return id;
}

HostCommand InputMap::finger(Kind kind, const SDL_TouchFingerEvent& f) {
  // Touches SDL made up from the mouse arrive as mouse events too.
  if (f.touchId == SDL_MOUSE_TOUCHID) return {};
  const bool known = fingers_.contains(f.fingerId);
  // A move or lift without a recorded press is dropped, so the game gets no end for a touch that
  // never began.
  if (kind != Kind::touch_began && !known) return {};
  const bool last_event = kind == Kind::touch_ended;
  HostCommand c{kind};
  // On a lift the id is freed but still returned, so the end carries the same id as the start.
  c.id = finger_id(f.fingerId, last_event);
  // SDL gives finger positions as fractions: 0.25 across 1600 pixels is 400.
  c.x = f.x * static_cast<float>(drawable_w_);
  c.y = f.y * static_cast<float>(drawable_h_);
  return c;
}

HostCommand InputMap::map(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return {Kind::quit};
    case SDL_APP_WILLENTERBACKGROUND:
      return pause_to(true);
    case SDL_APP_DIDENTERFOREGROUND:
      return pause_to(false);
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return {Kind::quit};
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          return pause_to(true);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return pause_to(false);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The command carries no size; the host reads the sizes again when it handles it.
          return {Kind::resized};
        default:
          return {};
      }
    case SDL_KEYDOWN:
      // A held key repeats its key-down event; only the first press counts.
      if (e.key.repeat) return {};
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_AC_BACK:
          return {Kind::back};
        case SDL_SCANCODE_F12:
          return {Kind::screenshot};
        case SDL_SCANCODE_F5:
          return {Kind::recreate_context};
        case SDL_SCANCODE_F9:
          return {Kind::save_recording};
        default:
          return {};
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Fingers arrive as finger events; their mouse copies are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return {};
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A second press or a release without a press changes nothing, so begins and ends alternate.
      if (down == mouse_down_) return {};
      mouse_down_ = down;
      HostCommand c{down ? Kind::touch_began : Kind::touch_ended};
      c.x = static_cast<float>(e.button.x) * points_to_pixels_x_;
      c.y = static_cast<float>(e.button.y) * points_to_pixels_y_;
      return c;
    }
    case SDL_MOUSEMOTION: {
      // Movement with the button up is hovering, not a touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) return {};
      HostCommand c{Kind::touch_moved};
      c.x = static_cast<float>(e.motion.x) * points_to_pixels_x_;
      c.y = static_cast<float>(e.motion.y) * points_to_pixels_y_;
      return c;
    }
    case SDL_FINGERDOWN:
      return finger(Kind::touch_began, e.tfinger);
    case SDL_FINGERMOTION:
      return finger(Kind::touch_moved, e.tfinger);
    case SDL_FINGERUP:
      return finger(Kind::touch_ended, e.tfinger);
    default:
      return {};
  }
}

}  // namespace desktop
