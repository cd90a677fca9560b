/*
 * Passes plain host calls on to the engine's shared objects: touches, the back key and frames go
 * to the director, pause and resume to the application object. surface_created makes that
 * application object on its first call. No state is kept here, so each call looks its target up
 * anew.
 */
#include "app/entry.h"

#include "app/game_application.h"
#include "app/screen.h"
#include "engine/director.h"
#include "engine/notifications.h"
#include "engine/texture_cache.h"

namespace casebook {

void surface_created(int width, int height) {
  auto& director = engine::Director::get();
  engine::View& view = engine::Director::shared_view();
  // A director without a view means the game has not been launched; the frame size is set before
  // run() so that start-up code can already use it.
  if (!director.view()) {
    view.set_frame_size({static_cast<float>(width), static_cast<float>(height)});
    // The pointer is not stored: the next line reaches the object through instance().
    new GameApplication();  // lives as long as the process
    engine::Application::instance()->run();
    return;
  }
  // The GL context was lost and a new surface made. The frame may have a new size: the
  // design space still covers all of it, and touches map onto it.
  view.set_frame_size({static_cast<float>(width), static_cast<float>(height)});
  if (engine::Renderer* r = director.renderer()) {
    // A new GL context has none of the old one's bindings or objects, so remembered state is
    // dropped before shaders and primitives are rebuilt.
    r->invalidate_state_cache();
    r->reload_default_shaders();
    r->reinit_primitives();
  }
  engine::TextureCache::get().reload_all();
  // Posted after the textures are reloaded, so observers can draw with them.
  engine::NotificationCenter::get().post(engine::kEventComeToForeground);
  director.set_default_gl_values();
}

void surface_changed(int width, int height) {
  engine::Director::shared_view().set_frame_size(
      {static_cast<float>(width), static_cast<float>(height)});
}

void touches_began(int count, const int ids[], const float xs[], const float ys[]) {
  engine::Director::get().touches_began(count, ids, xs, ys);
}
void touches_moved(int count, const int ids[], const float xs[], const float ys[]) {
  engine::Director::get().touches_moved(count, ids, xs, ys);
}
void touches_ended(int count, const int ids[], const float xs[], const float ys[]) {
  engine::Director::get().touches_ended(count, ids, xs, ys);
}
void touches_cancelled(int count, const int ids[], const float xs[], const float ys[]) {
  engine::Director::get().touches_cancelled(count, ids, xs, ys);
}

void back_key() {
  engine::Director::get().back_key();
}

void pause() {
  if (auto* app = engine::Application::instance()) app->application_did_enter_background();
}

void resume() {
  if (auto* app = engine::Application::instance()) app->application_will_enter_foreground();
}

void frame() {
  engine::Director::get().main_loop();
}

void frame_with_delta(double seconds) {
  engine::Director::get().main_loop(seconds);
}

bool has_ended() {
  return engine::Director::get().ended();
}

std::vector<std::string> load_groups_for_input() {
  // The cast gives null both when no layer runs and when the layer is not a Screen; either way the
  // list is empty.
  const auto* screen = dynamic_cast<const Screen*>(engine::Director::get().running_layer());
  return screen ? screen->load_groups_for_input() : std::vector<std::string>{};
}

}  // namespace casebook
