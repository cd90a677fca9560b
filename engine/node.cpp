/*
 * Keeps a node's children and running actions and maps its content into its parent's space. Adding
 * a child marks the draw order stale, and sort_children rebuilds it as a separate list of plain
 * pointers, leaving the owning list in order of arrival.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Node::Node() = default;
Node::~Node() = default;

void Node::adopt(std::unique_ptr<Node> child, int z) {
  child->parent_ = this;
  child->z_order_ = z;
  child->arrival_ = next_arrival_++;
  children_.push_back(std::move(child));
  draw_order_stale_ = true;
  ++tree_changes_;
}

void Node::sort_children() const {
  draw_order_.clear();
  for (const auto& c : children_) draw_order_.push_back(c.get());
  // Stable, so children of equal z keep the order in which they were added.
  std::stable_sort(draw_order_.begin(), draw_order_.end(),
                   [](const Node* a, const Node* b) { return a->z_order_ < b->z_order_; });
  draw_order_stale_ = false;
}

// The content's centre lands on position_, and scaling and rotation turn about it. With content
// 100 x 50, scale 1, position (10, 20) and rotation 90, local (100, 25) is 50 right of centre and
// maps to (10, -30), straight below.
Point Node::to_parent(Point local) const {
  const float x = (local.x - content_size_.width * 0.5f) * scale_x_;
  const float y = (local.y - content_size_.height * 0.5f) * scale_y_;
  const double r = rotation_ * std::numbers::pi / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  // Clockwise rotation in a y-up space.
  return {static_cast<float>(position_.x + x * c + y * s),
          static_cast<float>(position_.y - x * s + y * c)};
}

Rect Node::bounding_box() const {
  // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
  const Point corners[4] = {to_parent({0, 0}), to_parent({content_size_.width, 0}),
                            to_parent({0, content_size_.height}),
                            to_parent({content_size_.width, content_size_.height})};
  float min_x = corners[0].x, max_x = corners[0].x, min_y = corners[0].y, max_y = corners[0].y;
  for (const Point& p : corners) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  return {{min_x, min_y}, {max_x - min_x, max_y - min_y}};
}

void Node::run_action(std::unique_ptr<Action> action) {
  action->start(*this);
  actions_.push_back(std::move(action));
}

void Node::stop_all_actions() {
  actions_.clear();
}

void Node::step_running_actions(double dt) {
  // Actions started while this runs wait for the next frame.
  const std::size_t count = actions_.size();
  // Finished actions are erased only after the loop, so the indices hold while it runs.
  bool finished = false;
  for (std::size_t i = 0; i < count; ++i) {
    actions_[i]->advance(dt);
    finished = finished || actions_[i]->done();
  }
  if (finished) std::erase_if(actions_, [](const auto& a) { return a->done(); });
}

void Node::update(double) {}

// Appends each parent before its children, without clearing out first.
void Node::collect_subtree(std::vector<Node*>& out) {
  out.push_back(this);
  for (Node* c : children_in_draw_order()) c->collect_subtree(out);
}

}  // namespace engine
