// The case scenes, and the way to open one by number.
#pragma once

#include <memory>

#include "engine/layer.h"

namespace casebook {

// A new scene of case 1..kCaseCount: the class its row's kind names, on that row (null for
// any other number).
std::unique_ptr<engine::Scene> case_scene(int case_number);

}  // namespace casebook
