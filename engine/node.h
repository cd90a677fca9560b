// The node tree: every drawable thing is a node; a parent owns its children, and a node owns
// its running actions and its timers, so destroying a tree ends everything scheduled on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/timers.h"

namespace engine {

struct Color3 {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(const Color3&, const Color3&) = default;
};

// The concrete kind of a node, for code that treats kinds apart without casting.
enum class NodeType : std::uint8_t { plain, sprite, label, particles, layer, scene };

class Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // What kind of node this is ("node", "sprite", "label", "particles", "layer", "scene").
  virtual const char* kind() const { return "node"; }
  NodeType type() const { return type_; }

  // Adds a child with a z-order and returns it; the node takes ownership.
  template <class T>
  T* add_child(std::unique_ptr<T> child, int z = 0) {
    T* raw = child.get();
    adopt(std::move(child), z);
    return raw;
  }
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // Children sorted by rising z-order, then by arrival order.
  const std::vector<Node*>& children_in_draw_order() const {
    if (draw_order_stale_) sort_children();
    return draw_order_;
  }

  // The role name used by tools and tests.
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  Point position() const { return position_; }
  void set_position(Point p) { position_ = p; }
  float scale_x() const { return scale_x_; }
  float scale_y() const { return scale_y_; }
  void set_scale(float s) { scale_x_ = scale_y_ = s; }
  void set_scale(float sx, float sy) {
    scale_x_ = sx;
    scale_y_ = sy;
  }
  // Degrees, clockwise positive.
  float rotation() const { return rotation_; }
  void set_rotation(float degrees) { rotation_ = degrees; }
  bool visible() const { return visible_; }
  void set_visible(bool v) { visible_ = v; }
  std::uint8_t opacity() const { return opacity_; }
  void set_opacity(std::uint8_t o) { opacity_ = o; }
  Color3 color() const { return color_; }
  void set_color(Color3 c) { color_ = c; }
  int z_order() const { return z_order_; }
  // Order in which the node was added to its parent.
  std::uint64_t arrival() const { return arrival_; }
  // Unscaled size of the content; the anchor is its centre.
  Size content_size() const { return content_size_; }

  // Maps a point of the content rect (origin bottom left) to the parent's space.
  Point to_parent(Point local) const;
  // Axis-aligned box of the transformed content rect, in the parent's space.
  Rect bounding_box() const;

  // Starts an action; it first steps on the next frame.
  void run_action(std::unique_ptr<Action> action);
  void stop_all_actions();
  // Actions started and not yet finished.
  std::size_t running_action_count() const { return actions_.size(); }

  Timers& timers() { return timers_; }
  // Repeating callback, first call one interval from now.
  void schedule(std::string key, double interval, std::function<void(float)> fn) {
    timers_.schedule(std::move(key), interval, std::move(fn));
  }
  // One-shot callback; no-op while one of the same key is pending.
  bool schedule_once(std::string key, double delay, std::function<void()> fn) {
    return timers_.schedule_once(std::move(key), delay, std::move(fn));
  }
  void unschedule(std::string_view key) { timers_.unschedule(key); }

  // Steps of one frame, called by the director for every node of the running scene.
  void step_actions(double dt) {
    if (!actions_.empty()) step_running_actions(dt);
  }
  void step_timers(double dt) {
    if (!timers_.empty()) timers_.step(dt);
  }
  // Per-frame work of the node itself (particle systems simulate here); the director calls it
  // on the nodes that ask for it.
  virtual void update(double dt);
  bool wants_update() const { return wants_update_; }

  // Appends this node and its whole subtree in depth-first, draw order.
  void collect_subtree(std::vector<Node*>& out);
  // Counts every child added to any node: a list of a tree's nodes made when this had some
  // value still holds every node while it keeps it (nodes leave only with their tree).
  static std::uint64_t tree_changes() { return tree_changes_; }

 protected:
  explicit Node(NodeType type) : type_(type) {}
  // Asks the director to call update() on every frame.
  void request_updates() { wants_update_ = true; }
  void set_content_size(Size s) { content_size_ = s; }

 private:
  void adopt(std::unique_ptr<Node> child, int z);
  // Rebuilds draw_order_ from the children.
  void sort_children() const;
  void step_running_actions(double dt);

  static inline std::uint64_t tree_changes_ = 0;
  NodeType type_ = NodeType::plain;
  bool wants_update_ = false;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  // The children sorted for drawing; rebuilt after a child is added.
  mutable std::vector<Node*> draw_order_;
  mutable bool draw_order_stale_ = false;
  std::uint64_t next_arrival_ = 0;

  std::string name_;
  Point position_;
  float scale_x_ = 1, scale_y_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  Color3 color_;
  int z_order_ = 0;
  std::uint64_t arrival_ = 0;
  Size content_size_;

  std::vector<std::unique_ptr<Action>> actions_;
  Timers timers_;
};

}  // namespace engine
