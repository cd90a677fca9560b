// Points, sizes and axis-aligned rectangles in the engine's units (origin bottom left).
#pragma once

namespace engine {

struct Point {
  float x = 0;
  float y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  float width = 0;
  float height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  Point origin;  // bottom left corner
  Size size;

  float min_x() const { return origin.x; }
  float min_y() const { return origin.y; }
  float max_x() const { return origin.x + size.width; }
  float max_y() const { return origin.y + size.height; }

  // A point on an edge counts as inside.
  bool contains(Point p) const {
    return p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y();
  }

  // Two boxes overlap unless one lies strictly beside or above the other, so boxes that only
  // share an edge or a corner overlap.
  bool intersects(const Rect& o) const {
    return !(max_x() < o.min_x() || o.max_x() < min_x() || max_y() < o.min_y() ||
             o.max_y() < min_y());
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
