// One finger of a touch set, located in view coordinates (design units, origin top left).
#pragma once

#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Touch {
  int id = 0;
  Point view_location;
  // Location in view coordinates: design units, y downwards.
  Point location_in_view() const { return view_location; }
};

using TouchSet = std::vector<Touch>;

}  // namespace engine
