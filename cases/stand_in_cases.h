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

CASEBOOK_STAND_IN_CASE(level_2)
CASEBOOK_STAND_IN_CASE(level_3)
CASEBOOK_STAND_IN_CASE(level_4)
CASEBOOK_STAND_IN_CASE(level_5)
CASEBOOK_STAND_IN_CASE(level_6)
CASEBOOK_STAND_IN_CASE(level_7)
CASEBOOK_STAND_IN_CASE(level_8)
CASEBOOK_STAND_IN_CASE(level_9)
CASEBOOK_STAND_IN_CASE(level_10)
CASEBOOK_STAND_IN_CASE(level_11)
CASEBOOK_STAND_IN_CASE(level_12)
CASEBOOK_STAND_IN_CASE(level_13)
CASEBOOK_STAND_IN_CASE(level_14)
CASEBOOK_STAND_IN_CASE(level_15)
CASEBOOK_STAND_IN_CASE(level_16)
CASEBOOK_STAND_IN_CASE(level_17)
CASEBOOK_STAND_IN_CASE(level_18)
CASEBOOK_STAND_IN_CASE(level_19)
CASEBOOK_STAND_IN_CASE(level_20)

#undef CASEBOOK_STAND_IN_CASE

}  // namespace casebook
