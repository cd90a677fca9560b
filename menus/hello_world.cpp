/*
 * Builds the title screen and turns its input into scene changes. Set-up places three sprites and
 * starts two endless animations; after that, a touch on the play button replaces this scene with
 * case select, and the back key ends the game. Each touch handler passes its touches to take_touch
 * before anything else.
 */
#include "menus/hello_world.h"

#include "app/load_groups.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "menus/level_screen.h"
#include "menus/menu_content.h"

namespace casebook {

std::unique_ptr<engine::Scene> HelloWorld::scene() {
  return engine::scene_with<HelloWorld>();
}

std::unique_ptr<HelloWorld> HelloWorld::create() {
  return engine::create_layer<HelloWorld>();
}

bool HelloWorld::init() {
  if (!Screen::init()) return false;
  set_keypad_enabled(true);
  set_touch_enabled(true);
  read_window_size();

  title_bg = add_sprite("title_bg", title_screen::kBackground.file,
                        place_design(title_screen::kBackground.point));

  title_figure = add_sprite("title_figure", title_screen::kFigure.file,
                            place_design(title_screen::kFigure.point));
  // One cycle is a fade in of 3 and a fade out of 3, so the figure repeats every 6.
  title_figure->run_action(
      engine::repeat_forever(engine::sequence_of(engine::fade_in(3), engine::fade_out(3))));

  play_button = add_sprite("play_button", title_screen::kPlayButton.file,
                           place_design(title_screen::kPlayButton.point));
  play_button->run_action(engine::repeat_forever(engine::rotate_by(1.5, 323)));
  return true;
}

void HelloWorld::touches_began(const engine::TouchSet& touches) {
  take_touch(touches);
  // touched() is given only the sprite, so it depends on the take_touch call above having run for
  // this touch.
  if (touched(play_button)) {
    engine::audio().play_effect(title_screen::kPlaySound);
    engine::Director::get().replace_scene(level_screen::scene());
  }
}

void HelloWorld::touches_moved(const engine::TouchSet& touches) {
  take_touch(touches);
}

void HelloWorld::touches_ended(const engine::TouchSet& touches) {
  take_touch(touches);
  log_touch_point();
}

void HelloWorld::back_key_pressed() {
  // Case select's back key returns to this screen; from here the same key leaves the game.
  engine::Director::get().end();
}

std::vector<std::string> HelloWorld::load_groups_for_input() const {
  return {load_groups::kSelect};
}

}  // namespace casebook
