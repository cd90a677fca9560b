#include "menus/level_screen.h"

namespace casebook {

std::unique_ptr<engine::Scene> level_screen::scene() {
  return engine::scene_with<level_screen>();
}

std::unique_ptr<level_screen> level_screen::create() {
  return engine::create_layer<level_screen>();
}

}  // namespace casebook
