// The standard cases: each one a class of its own name on the case scene shape, fed by its
// content row. Adding a standard case is one more line below. Case 16 runs its own suspect
// phase steps (cases/level_16.h).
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
CASEBOOK_STANDARD_CASE(2)
CASEBOOK_STANDARD_CASE(3)
CASEBOOK_STANDARD_CASE(4)
CASEBOOK_STANDARD_CASE(5)
CASEBOOK_STANDARD_CASE(6)
CASEBOOK_STANDARD_CASE(7)
CASEBOOK_STANDARD_CASE(8)
CASEBOOK_STANDARD_CASE(10)
CASEBOOK_STANDARD_CASE(11)
CASEBOOK_STANDARD_CASE(12)
CASEBOOK_STANDARD_CASE(13)
CASEBOOK_STANDARD_CASE(14)
CASEBOOK_STANDARD_CASE(17)
CASEBOOK_STANDARD_CASE(18)
CASEBOOK_STANDARD_CASE(19)

#undef CASEBOOK_STANDARD_CASE

}  // namespace casebook
