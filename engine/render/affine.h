// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
#pragma once

#include <cmath>
#include <numbers>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Applies the transform to a point.
  Point apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }

  // This transform after `inner`: (this * inner)(p) = this(inner(p)).
  Affine operator*(const Affine& inner) const {
    return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
            a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }

  // Moves, turns clockwise by `degrees` and scales around `centre` (the local origin).
  static Affine place(Point position, float degrees, float sx, float sy, Point centre) {
    float cs = 1, sn = 0;  // exactly what the trigonometry gives for no rotation
    if (degrees != 0) {
      const double r = degrees * std::numbers::pi / 180.0;
      cs = static_cast<float>(std::cos(r));
      sn = static_cast<float>(std::sin(r));
    }
    Affine m{sx * cs, -sx * sn, sy * sn, sy * cs, 0, 0};
    m.tx = position.x - (m.a * centre.x + m.c * centre.y);
    m.ty = position.y - (m.b * centre.x + m.d * centre.y);
    return m;
  }

  // The transform from a node's content space (origin bottom left) to its parent's space,
  // the same mapping as Node::to_parent.
  static Affine of_node(const Node& n) {
    const Size s = n.content_size();
    return place(n.position(), n.rotation(), n.scale_x(), n.scale_y(),
                 {s.width * 0.5f, s.height * 0.5f});
  }
};

}  // namespace engine
