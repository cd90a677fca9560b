// The case select screen (an empty stand-in until the screen itself is built).
#pragma once

#include <memory>

#include "app/screen.h"

namespace casebook {

class level_screen final : public Screen {
 public:
  level_screen() : Screen("level_screen") {}

  static std::unique_ptr<engine::Scene> scene();
  static std::unique_ptr<level_screen> create();
};

}  // namespace casebook
