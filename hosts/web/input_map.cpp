/*
 * Each event method returns one command, or an empty one when the event asks for nothing. Mouse
 * and touch positions are scaled by the factors set_sizes last stored, so it has to run again
 * whenever the canvas changes size. The mouse flag, the finger map and the two wait flags carry
 * state from one event to the next; key presses keep none.
 */
#include "hosts/web/input_map.h"

namespace web {

using Kind = HostCommand::Kind;

void InputMap::set_sizes(double css_w, double css_h, int pixel_w, int pixel_h) {
  // A size of zero or less gives a scale of 1, which also avoids dividing by zero. A canvas 800
  // CSS pixels wide over 1600 buffer pixels gives 2, so x 100 becomes 200.
  css_to_pixels_x_ = css_w > 0 && pixel_w > 0 ? pixel_w / css_w : 1.0;
  css_to_pixels_y_ = css_h > 0 && pixel_h > 0 ? pixel_h / css_h : 1.0;
}

HostCommand InputMap::at(Kind kind, int id, double css_x, double css_y) const {
  HostCommand c{kind};
  c.id = id;
  c.x = static_cast<float>(css_x * css_to_pixels_x_);
  c.y = static_cast<float>(css_y * css_to_pixels_y_);
  return c;
}

HostCommand InputMap::mouse(MousePhase phase, int button, double css_x, double css_y) {
  if (phase == MousePhase::move) {
    if (!mouse_down_) return {};
    return at(Kind::touch_moved, 0, css_x, css_y);
  }
  const bool down = phase == MousePhase::down;
  // Drops other buttons, a second press and a release without a press, so began and ended
  // alternate.
  if (button != 0 || down == mouse_down_) return {};
  mouse_down_ = down;
  return at(down ? Kind::touch_began : Kind::touch_ended, 0, css_x, css_y);
}

int InputMap::finger_id(long identifier, bool forget) {
  if (auto it = fingers_.find(identifier); it != fingers_.end()) {
    const int id = it->second;
    if (forget) fingers_.erase(it);
    return id;
  }
  // The lowest id no finger holds, so ids stay small and are reused.
  int id = 1;
  // With ids 1 and 3 held, 1 is taken and 2 is returned.
  for (;; ++id) {
    bool taken = false;
    for (const auto& [f, used] : fingers_) taken = taken || used == id;
    if (!taken) break;
  }
  if (!forget) fingers_[identifier] = id;
  return id;
}

HostCommand InputMap::touch(TouchPhase phase, long identifier, double css_x, double css_y) {
  const bool known = fingers_.contains(identifier);
  // Must come before finger_id, which would hand an unknown finger a fresh id.
  if (phase != TouchPhase::start && !known) return {};
  Kind kind = Kind::touch_began;
  switch (phase) {
    case TouchPhase::start:
      kind = Kind::touch_began;
      break;
    case TouchPhase::move:
      kind = Kind::touch_moved;
      break;
    case TouchPhase::end:
      kind = Kind::touch_ended;
      break;
    case TouchPhase::cancel:
      kind = Kind::touch_cancelled;
      break;
  }
  const bool last = phase == TouchPhase::end || phase == TouchPhase::cancel;
  return at(kind, finger_id(identifier, last), css_x, css_y);
}

HostCommand InputMap::key_down(std::string_view key, bool repeat) const {
  if (repeat) return {};
  if (key == "Escape" || key == "Backspace" || key == "BrowserBack") return {Kind::back};
  if (key == "F9") return {Kind::save_recording};
  return {};
}

HostCommand InputMap::visibility(bool hidden) {
  return pause_while(hidden, turned_);
}

HostCommand InputMap::orientation(bool wrong_way) {
  return pause_while(hidden_, wrong_way);
}

HostCommand InputMap::pause_while(bool hidden, bool turned) {
  const bool was = paused();
  hidden_ = hidden;
  turned_ = turned;
  // Hiding the tab while the device is already turned changes nothing here, so each pause is
  // followed by one resume.
  if (paused() == was) return {};
  return {paused() ? Kind::pause : Kind::resume};
}

}  // namespace web
