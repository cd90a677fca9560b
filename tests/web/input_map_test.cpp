// The web host maps the page's mouse and touches as the desktop host maps SDL's: the same
// sequence of events gives the same touches, ids and frame pixels on both.
#include "hosts/web/input_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/desktop/input_map.h"

namespace {

using WebKind = web::HostCommand::Kind;
using MousePhase = web::InputMap::MousePhase;
using TouchPhase = web::InputMap::TouchPhase;

// One input event, as both hosts receive it: a window of 512 x 384 points (CSS pixels)
// drawn at twice the density.
struct Event {
  enum Type { mouse_down, mouse_up, mouse_move, finger_down, finger_move, finger_up } type;
  int x = 0, y = 0;  // points
  int button = 0;    // DOM numbering: 0 left, 2 right
  long finger = 0;   // the platform's finger id
};
constexpr int kPointsW = 512, kPointsH = 384, kPixelsW = 1024, kPixelsH = 768;

SDL_Event as_sdl(const Event& e) {
  SDL_Event s{};
  switch (e.type) {
    case Event::mouse_down:
    case Event::mouse_up:
      s.type = e.type == Event::mouse_down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      s.button.button = e.button == 0   ? SDL_BUTTON_LEFT
                        : e.button == 1 ? SDL_BUTTON_MIDDLE
                                        : SDL_BUTTON_RIGHT;
      s.button.x = e.x;
      s.button.y = e.y;
      break;
    case Event::mouse_move:
      s.type = SDL_MOUSEMOTION;
      s.motion.x = e.x;
      s.motion.y = e.y;
      break;
    default:
      s.type = e.type == Event::finger_down   ? SDL_FINGERDOWN
               : e.type == Event::finger_move ? SDL_FINGERMOTION
                                              : SDL_FINGERUP;
      s.tfinger.touchId = 3;
      s.tfinger.fingerId = e.finger;
      s.tfinger.x = static_cast<float>(e.x) / kPointsW;  // SDL gives fingers as fractions
      s.tfinger.y = static_cast<float>(e.y) / kPointsH;
      break;
  }
  return s;
}

web::HostCommand on_web(web::InputMap& map, const Event& e) {
  switch (e.type) {
    case Event::mouse_down:
      return map.mouse(MousePhase::down, e.button, e.x, e.y);
    case Event::mouse_up:
      return map.mouse(MousePhase::up, e.button, e.x, e.y);
    case Event::mouse_move:
      return map.mouse(MousePhase::move, e.button, e.x, e.y);
    case Event::finger_down:
      return map.touch(TouchPhase::start, e.finger, e.x, e.y);
    case Event::finger_move:
      return map.touch(TouchPhase::move, e.finger, e.x, e.y);
    case Event::finger_up:
      return map.touch(TouchPhase::end, e.finger, e.x, e.y);
  }
  return {};
}

std::string kind_name(WebKind k) {
  switch (k) {
    case WebKind::touch_began:
      return "began";
    case WebKind::touch_moved:
      return "moved";
    case WebKind::touch_ended:
      return "ended";
    case WebKind::none:
      return "none";
    default:
      return "other";
  }
}

TEST(WebInput, MouseAndFingersMapAsOnTheDesktop) {
  using E = Event;
  const std::vector<std::vector<Event>> sequences = {
      // A click, a drag, moves with no button down, other buttons, a second down.
      {{E::mouse_down, 100, 50}, {E::mouse_up, 101, 51}},
      {{E::mouse_move, 5, 5},
       {E::mouse_down, 10, 20},
       {E::mouse_move, 30, 40},
       {E::mouse_move, 511, 383},
       {E::mouse_up, 600, -10},
       {E::mouse_move, 50, 50}},
      {{E::mouse_down, 10, 10, 2}, {E::mouse_up, 10, 10, 2}, {E::mouse_down, 10, 10, 1}},
      {{E::mouse_down, 1, 2}, {E::mouse_down, 3, 4}, {E::mouse_up, 5, 6}, {E::mouse_up, 7, 8}},
      // Two fingers, ids given in order and the lowest free one reused.
      {{E::finger_down, 100, 100, 0, 41},
       {E::finger_down, 200, 200, 0, 42},
       {E::finger_move, 110, 120, 0, 41},
       {E::finger_up, 110, 120, 0, 41},
       {E::finger_down, 300, 300, 0, 43},
       {E::finger_up, 300, 300, 0, 42},
       {E::finger_up, 300, 300, 0, 43}},
      // Moves and ends of fingers never seen down are dropped.
      {{E::finger_move, 1, 1, 0, 9},
       {E::finger_up, 1, 1, 0, 9},
       {E::finger_down, 0, 0, 0, 9},
       {E::finger_up, 512, 384, 0, 9}},
      // The mouse and a finger together.
      {{E::mouse_down, 20, 20},
       {E::finger_down, 40, 40, 0, 5},
       {E::mouse_move, 25, 25},
       {E::finger_up, 40, 40, 0, 5},
       {E::mouse_up, 25, 25}},
  };
  for (std::size_t s = 0; s < sequences.size(); ++s) {
    desktop::InputMap desk;
    desk.set_sizes(kPointsW, kPointsH, kPixelsW, kPixelsH);
    web::InputMap page;
    page.set_sizes(kPointsW, kPointsH, kPixelsW, kPixelsH);
    for (std::size_t i = 0; i < sequences[s].size(); ++i) {
      SCOPED_TRACE("sequence " + std::to_string(s) + ", event " + std::to_string(i));
      const Event& e = sequences[s][i];
      const desktop::HostCommand want = desk.map(as_sdl(e));
      const web::HostCommand got = on_web(page, e);
      ASSERT_EQ(kind_name(got.kind), kind_name(want.kind));
      if (got.kind == WebKind::none) continue;
      EXPECT_EQ(got.id, want.id);
      EXPECT_NEAR(got.x, want.x, 1e-3);
      EXPECT_NEAR(got.y, want.y, 1e-3);
    }
  }
}

TEST(WebInput, CancelledFingersFreeTheirIds) {
  web::InputMap page;
  page.set_sizes(100, 100, 100, 100);
  EXPECT_EQ(page.touch(TouchPhase::start, 7, 1, 1).id, 1);
  const web::HostCommand c = page.touch(TouchPhase::cancel, 7, 2, 2);
  EXPECT_EQ(c.kind, WebKind::touch_cancelled);
  EXPECT_EQ(c.id, 1);
  EXPECT_EQ(page.touch(TouchPhase::move, 7, 3, 3).kind, WebKind::none);
  EXPECT_EQ(page.touch(TouchPhase::start, 8, 1, 1).id, 1);
}

TEST(WebInput, KeysAndVisibility) {
  web::InputMap page;
  for (const char* key : {"Escape", "Backspace", "BrowserBack"}) {
    EXPECT_EQ(page.key_down(key, false).kind, WebKind::back) << key;
    EXPECT_EQ(page.key_down(key, true).kind, WebKind::none) << key << " held down";
  }
  for (const char* key : {"Enter", "a", "F12", ""})
    EXPECT_EQ(page.key_down(key, false).kind, WebKind::none) << key;

  // Pause when the first reason to wait comes (a hidden tab, a phone turned the wrong way),
  // resume when the last one goes, nothing when that does not change.
  struct Step {
    bool turn;  // the step reports the orientation, else the visibility
    bool on;
    WebKind want;
    bool paused;
  };
  const Step steps[] = {
      {false, false, WebKind::none, false},   {false, true, WebKind::pause, true},
      {false, true, WebKind::none, true},     {false, false, WebKind::resume, false},
      {false, false, WebKind::none, false},   {true, true, WebKind::pause, true},
      {false, true, WebKind::none, true},     {true, false, WebKind::none, true},
      {false, false, WebKind::resume, false}, {true, false, WebKind::none, false}};
  int n = 0;
  for (const Step& s : steps) {
    EXPECT_EQ((s.turn ? page.orientation(s.on) : page.visibility(s.on)).kind, s.want) << n;
    EXPECT_EQ(page.paused(), s.paused) << n;
    ++n;
  }
}

}  // namespace
