// The standard case: the case scene shape as it stands, fed by its content row. Every row of
// the standard kind plays through it, named "level_N" after its number, so a new standard
// case is one more row of the content table.
#pragma once

#include <memory>

#include "cases/case_scene.h"

namespace casebook {

class StandardCase final : public CaseScene {
 public:
  // The row must outlive the scene (the content table's rows do).
  explicit StandardCase(const CaseContent& row);
  // A new scene holding the standard case of that row.
  static std::unique_ptr<engine::Scene> scene(const CaseContent& row);
};

}  // namespace casebook
