// The twenty case scene classes, and the way to open one by number.
#pragma once

#include <memory>

#include "engine/layer.h"

namespace casebook {

// A new scene of case 1..20 (level_1::scene() .. level_20::scene()).
std::unique_ptr<engine::Scene> case_scene(int case_number);

}  // namespace casebook
