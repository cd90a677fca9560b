/*
 * Derives a separate pixels-per-unit factor for each axis and divides touch positions by them to
 * get design units.
 */
#include "engine/view.h"

namespace engine {

void View::set_design_resolution_exact_fit(Size design) {
  design_ = design;
}

float View::scale_x() const {
  const Size d = design_size();
  // A frame 2048 wide over a design 1024 wide gives 2.
  return d.width > 0 ? frame_.width / d.width : 1.0f;
}

float View::scale_y() const {
  const Size d = design_size();
  return d.height > 0 ? frame_.height / d.height : 1.0f;
}

Point View::frame_to_view(Point pixels) const {
  const float sx = scale_x(), sy = scale_y();
  // An empty frame under a set design makes the factor 0; the coordinate then passes unchanged
  // instead of being divided by it.
  return {sx > 0 ? pixels.x / sx : pixels.x, sy > 0 ? pixels.y / sy : pixels.y};
}

TouchSet View::touches_from_frame(int count, const int ids[], const float xs[],
                                  const float ys[]) const {
  TouchSet set;
  for (int i = 0; i < count; ++i) set.push_back({ids[i], frame_to_view({xs[i], ys[i]})});
  return set;
}

}  // namespace engine
