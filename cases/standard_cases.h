// The standard cases: each one a class of its own name on the case scene shape, fed by its
// content row. Adding a standard case is one more line below (and its stand-in removed).
#pragma once

#include <memory>

#include "cases/case_scene.h"

namespace casebook {

#define CASEBOOK_STANDARD_CASE(number)                                                             \
  class level_##number final : public CaseScene {                                                  \
   public:                                                                                         \
    level_##number() : CaseScene("level_" #number, case_content(number)) {}                        \
    static std::unique_ptr<level_##number> create() {                                              \
      return engine::create_layer<level_##number>();                                               \
    }                                                                                              \
    static std::unique_ptr<engine::Scene> scene() { return engine::scene_with<level_##number>(); } \
  };

CASEBOOK_STANDARD_CASE(1)

#undef CASEBOOK_STANDARD_CASE

}  // namespace casebook
