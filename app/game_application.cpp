/*
 * Sets up the director, music and first scene at launch, then stops and restarts animation and
 * sound together as the host leaves and returns.
 */
#include "app/game_application.h"

#include "app/screen.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "menus/hello_world.h"

namespace casebook {

bool GameApplication::application_did_finish_launching() {
  auto& director = engine::Director::get();
  // Setting the view also makes later surface_created calls take their restore branch.
  director.set_view(&engine::Director::shared_view());
  director.set_display_stats(false);
  director.set_animation_interval(1.0 / 60);
  engine::audio().play_background_music(background_music, true);
  engine::audio().set_background_music_volume(0.6f);
  // The design size must be in place before the scene is built, because screens read the window
  // size at set-up.
  engine::Director::shared_view().set_design_resolution_exact_fit(design_size);
  director.run_with_scene(HelloWorld::scene());
  return true;
}

void GameApplication::application_did_enter_background() {
  engine::Director::get().stop_animation();
  engine::audio().pause_background_music();
  engine::audio().pause_all_effects();
}

void GameApplication::application_will_enter_foreground() {
  engine::Director::get().start_animation();
  engine::audio().resume_background_music();
  engine::audio().resume_all_effects();
}

}  // namespace casebook
