// Case classes not built yet: empty screens under their names, so every case card opens.
#pragma once

#include <memory>

#include "app/screen.h"

namespace casebook {

#define CASEBOOK_STAND_IN_CASE(name)                                                     \
  class name final : public Screen {                                                     \
   public:                                                                               \
    name() : Screen(#name) {}                                                            \
    static std::unique_ptr<name> create() { return engine::create_layer<name>(); }       \
    static std::unique_ptr<engine::Scene> scene() { return engine::scene_with<name>(); } \
  };

#undef CASEBOOK_STAND_IN_CASE

}  // namespace casebook
