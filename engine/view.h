// The GL view: the frame in pixels, the design resolution stretched over it (exact fit: each
// axis scaled on its own, no borders, no cropping) and the conversion of touches.
#pragma once

#include "engine/geometry.h"
#include "engine/touch.h"

namespace engine {

class View {
 public:
  void set_frame_size(Size pixels) { frame_ = pixels; }
  Size frame_size() const { return frame_; }

  // Stretches the design space over the whole frame, each axis on its own.
  void set_design_resolution_exact_fit(Size design);
  bool has_design_resolution() const { return design_.width > 0 && design_.height > 0; }
  // The design size, or the frame size before one is set.
  Size design_size() const { return has_design_resolution() ? design_ : frame_; }
  // Frame pixels per design unit, per axis.
  float scale_x() const;
  float scale_y() const;

  // A frame-pixel point (y downwards) in design units (still y downwards).
  Point frame_to_view(Point pixels) const;
  // Builds a touch set from frame-pixel positions.
  TouchSet touches_from_frame(int count, const int ids[], const float xs[], const float ys[]) const;

 private:
  Size frame_;
  Size design_;
};

}  // namespace engine
