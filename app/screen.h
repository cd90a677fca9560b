// What every screen shares: the design-space fields, the standard placement of sprites and
// labels, the parking positions and the way a touch becomes touch_point.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"

namespace casebook {

// Off-screen window points, used as they are (never scaled).
inline constexpr engine::Point park_point{2000, 2000};
inline constexpr engine::Point far_point{20000, 20000};
// Design x of the wings and design y above the screen where sprites wait to slide in.
inline constexpr float left_wing_x = -2500;
inline constexpr float right_wing_x = 2500;
inline constexpr float above_y = 1500;

// The design space every position is written in.
inline constexpr engine::Size design_size{1024, 768};

class Screen : public engine::Layer {
 public:
  using engine::Layer::Layer;

  // The last touch, in scene coordinates (origin bottom left).
  engine::Point touch_point;
  // The logical window size, read at set-up.
  engine::Size win_size;
  float scale_x = 0;
  float scale_y = 0;

  // The load groups (app/load_groups.h) whose files this screen's inputs can lead to; none
  // unless a screen says.
  virtual std::vector<std::string> load_groups_for_input() const { return {}; }

 protected:
  // Reads win_size and computes scale_x and scale_y.
  void read_window_size();
  // A design point as a window point.
  engine::Point place_design(float x, float y) const;
  engine::Point place_design(engine::Point p) const { return place_design(p.x, p.y); }
  // Standard placement: created, positioned at a window point, scaled by scale_x and
  // scale_y, added with a z-order.
  engine::Sprite* add_sprite(std::string name, std::string_view file, engine::Point at, int z = 0);
  engine::Label* add_label(std::string name, std::string_view text, std::string_view font, int size,
                           engine::Point at, int z = 0);
  engine::ParticleSystem* add_particles(std::string name, std::string_view file, engine::Point at,
                                        int z = 0);
  // Takes one touch of the set into touch_point, converted to scene coordinates.
  void take_touch(const engine::TouchSet& touches);
  // Writes the "x=%f,y=%f" line of every touch end.
  void log_touch_point() const;
  // True when the node's current bounding box contains touch_point (edges included).
  bool touched(const engine::Node* node) const;
};

}  // namespace casebook
