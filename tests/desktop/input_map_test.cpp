// The desktop host's mapping of SDL events to touches, keys, pause and resume.
#include "hosts/desktop/input_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace desktop {
namespace {

using Kind = HostCommand::Kind;

// The event starts zeroed, so fields not set here read as 0. A which of 0 stands for a real mouse;
// SDL_TOUCH_MOUSEID marks mouse events SDL derived from a finger.
SDL_Event mouse_button(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse's window
// coordinates. The default touch device merely has to differ from SDL_MOUSE_TOUCHID, which marks
// fingers made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A non-zero repeat marks the events SDL sends while a key is held down.
SDL_Event key(SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

SDL_Event window(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// The id and position are compared only for touches that begin, move or end, so other commands are
// written with their kind alone.
struct Expect {
  Kind kind;
  int id = 0;
  float x = 0, y = 0;
};

// Feeds the events in order and checks each command.
void check(InputMap& map, const std::vector<std::pair<SDL_Event, Expect>>& steps) {
  // Counts from 0, so "step 3" in a failure is the fourth entry of the list.
  int n = 0;
  for (const auto& [event, want] : steps) {
    // The map remembers buttons, fingers and the paused state, so each event goes through it
    // exactly once, and what one step leaves behind decides what the next may expect. That state
    // also carries over to a second call of check with the same map.
    const HostCommand got = map.map(event);
    EXPECT_EQ(got.kind, want.kind) << "step " << n;
    if (want.kind == Kind::touch_began || want.kind == Kind::touch_moved ||
        want.kind == Kind::touch_ended) {
      EXPECT_EQ(got.id, want.id) << "step " << n;
      EXPECT_FLOAT_EQ(got.x, want.x) << "step " << n;
      EXPECT_FLOAT_EQ(got.y, want.y) << "step " << n;
    }
    ++n;
  }
}

TEST(InputMap, TheMouseIsOneTouchInDrawablePixels) {
  InputMap map;
  // Mouse positions are scaled by drawable size over window size: 1024 / 512 = 2, so a press at
  // (100, 50) must arrive as (200, 100).
  map.set_sizes(512, 384, 1024, 768);  // a high-DPI window: two pixels per point
  // The order matters. Motion counts only between a press and its release, and a repeated press or
  // release yields nothing, so the game sees one began and one ended for each touch.
  check(map, {
                 {mouse_motion(10, 10), {Kind::none}},  // no button held: no touch
                 {mouse_button(true, 100, 50), {Kind::touch_began, 0, 200, 100}},
                 {mouse_button(true, 100, 50), {Kind::none}},  // already down
                 {mouse_motion(110, 60), {Kind::touch_moved, 0, 220, 120}},
                 {mouse_button(false, 120, 70), {Kind::touch_ended, 0, 240, 140}},
                 {mouse_button(false, 120, 70), {Kind::none}},  // not down any more
                 {mouse_button(true, 5, 5, SDL_BUTTON_RIGHT), {Kind::none}},
                 // Copies SDL makes of finger touches come as fingers already.
                 {mouse_button(true, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), {Kind::none}},
                 {mouse_motion(6, 6, SDL_TOUCH_MOUSEID), {Kind::none}},
             });
}

TEST(InputMap, FingersAreTouchesWithSmallReusedIds) {
  InputMap map;
  // A finger's fraction is multiplied by the drawable size: (0.5, 0.25) becomes (400, 150), and
  // (1.0, 1.0) the far corner, (800, 600).
  map.set_sizes(800, 600, 800, 600);
  // Ids for fingers start at 1, as 0 is the mouse. Fingers 1001 and 1002 get 1 and 2; once 1001
  // lifts, its id is free, so 1003 gets 1 while 1002 still holds 2. A move from the lifted finger
  // must not reach the new owner of its old id.
  check(map, {
                 {finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f), {Kind::touch_began, 1, 400, 150}},
                 {finger(SDL_FINGERDOWN, 1002, 0.1f, 0.1f), {Kind::touch_began, 2, 80, 60}},
                 {finger(SDL_FINGERMOTION, 1001, 0.5f, 0.5f), {Kind::touch_moved, 1, 400, 300}},
                 {finger(SDL_FINGERUP, 1001, 0.5f, 0.5f), {Kind::touch_ended, 1, 400, 300}},
                 {finger(SDL_FINGERMOTION, 1001, 0.5f, 0.5f), {Kind::none}},  // lifted
                 {finger(SDL_FINGERDOWN, 1003, 1.0f, 1.0f), {Kind::touch_began, 1, 800, 600}},
                 {finger(SDL_FINGERUP, 1002, 0.1f, 0.1f), {Kind::touch_ended, 2, 80, 60}},
                 // Touches SDL makes from the mouse arrive as mouse events too.
                 {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), {Kind::none}},
             });
}

TEST(InputMap, KeysAndWindowEvents) {
  InputMap map;
  map.set_sizes(100, 100, 100, 100);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Closing the window and SDL's own quit event arrive separately and both have to end in quit. A
  // held Escape goes back once, because its repeats are dropped.
  check(map, {
                 {key(SDL_SCANCODE_ESCAPE), {Kind::back}},
                 {key(SDL_SCANCODE_BACKSPACE), {Kind::back}},
                 {key(SDL_SCANCODE_AC_BACK), {Kind::back}},
                 {key(SDL_SCANCODE_ESCAPE, 1), {Kind::none}},  // auto-repeat
                 {key(SDL_SCANCODE_A), {Kind::none}},
                 {key(SDL_SCANCODE_F12), {Kind::screenshot}},
                 {key(SDL_SCANCODE_F5), {Kind::recreate_context}},
                 {window(SDL_WINDOWEVENT_SIZE_CHANGED), {Kind::resized}},
                 {window(SDL_WINDOWEVENT_CLOSE), {Kind::quit}},
                 {quit, {Kind::quit}},
             });
}

TEST(InputMap, MinimiseOrFocusLossPausesOnceAndRestoreResumesOnce) {
  InputMap map;
  // No sizes are set, as nothing here has a position. A new map counts as running, so the first
  // focus gain changes nothing. Minimising usually brings a focus loss too, and restoring a focus
  // gain; only the first of each pair may act, or the game would be paused or resumed twice.
  check(map, {
                 {window(SDL_WINDOWEVENT_FOCUS_GAINED), {Kind::none}},  // running already
                 {window(SDL_WINDOWEVENT_MINIMIZED), {Kind::pause}},
                 {window(SDL_WINDOWEVENT_FOCUS_LOST), {Kind::none}},  // paused already
                 {window(SDL_WINDOWEVENT_RESTORED), {Kind::resume}},
                 {window(SDL_WINDOWEVENT_FOCUS_GAINED), {Kind::none}},
                 {window(SDL_WINDOWEVENT_FOCUS_LOST), {Kind::pause}},
                 {window(SDL_WINDOWEVENT_FOCUS_GAINED), {Kind::resume}},
             });
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_Event foreground{};
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  // The list above ended with a resume, so the same map is running again and going to the
  // background must give a fresh pause. These application events share the one paused state with
  // the window events.
  check(map, {{background, {Kind::pause}}, {foreground, {Kind::resume}}});
  EXPECT_FALSE(map.paused());
}

}  // namespace
}  // namespace desktop
