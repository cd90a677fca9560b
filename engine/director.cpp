#include "engine/director.h"

#include <vector>

#include "engine/texture_cache.h"

namespace engine {
namespace {
std::unique_ptr<Director>& instance() {
  static std::unique_ptr<Director> d = std::make_unique<Director>();
  return d;
}
}  // namespace

Director& Director::get() {
  return *instance();
}

View& Director::shared_view() {
  static View view;
  return view;
}

// The view is reset in place, so pointers to it stay valid, while references to the old director
// do not.
void Director::reset() {
  instance() = std::make_unique<Director>();
  shared_view() = View{};
}

void Director::make_running(std::unique_ptr<Scene> scene) {
  running_ = std::move(scene);  // the old scene ends here
  // The listed nodes died with the old scene, so the lists are rebuilt even if the tree change
  // count happens to match.
  nodes_stale_ = true;
  TextureCache::get().trim();  // what it alone showed is now unused
  if (running_ && scene_listener_) scene_listener_(*running_);
}

// Destroys the old scene immediately, so a scene's own steps must use replace_scene instead.
void Director::run_with_scene(std::unique_ptr<Scene> scene) {
  make_running(std::move(scene));
}

void Director::replace_scene(std::unique_ptr<Scene> scene) {
  next_ = std::move(scene);
}

void Director::end() {
  ended_ = true;
}

void Director::start_animation() {
  // Covers frames given an explicit delta; clearing last_frame_ does the same for measured ones.
  if (!animating_) next_delta_zero_ = true;
  animating_ = true;
  last_frame_.reset();
}

Size Director::win_size() const {
  return view_ ? view_->design_size() : Size{};
}

Point Director::convert_to_gl(Point p) const {
  // With a design height of 320, a view y of 20 becomes 300.
  return {p.x, win_size().height - p.y};
}

void Director::set_default_gl_values() {
  if (renderer_) renderer_->apply_default_gl_values();
}

void Director::main_loop() {
  const auto now = std::chrono::steady_clock::now();
  double dt = last_frame_ ? std::chrono::duration<double>(now - *last_frame_).count() : 0.0;
  last_frame_ = now;
  main_loop(dt);
}

void Director::main_loop(double dt) {
  if (ended_ || !animating_) return;
  if (next_delta_zero_) {
    dt = 0;
    next_delta_zero_ = false;
  }
  if (next_) make_running(std::move(next_));  // the old scene and all it scheduled end here
  // The clock moves first, so what the steps below do happens at the frame's own time.
  ++frames_;
  total_time_ += dt;
  if (running_) {
    // The node lists are made again only once the tree has grown.
    if (nodes_stale_ || tree_changes_seen_ != Node::tree_changes()) {
      frame_nodes_.clear();
      running_->collect_subtree(frame_nodes_);
      updating_nodes_.clear();
      for (Node* n : frame_nodes_)
        if (n->wants_update()) updating_nodes_.push_back(n);
      tree_changes_seen_ = Node::tree_changes();
      nodes_stale_ = false;
    }
    // Nodes added by the steps below are stepped from the next frame on.
    for (Node* n : frame_nodes_) n->step_actions(dt);
    for (Node* n : frame_nodes_) n->step_timers(dt);
    for (Node* n : updating_nodes_) n->update(dt);
  }
  if (renderer_ && running_ && view_) renderer_->draw(*running_, *view_);
  // A slice of every frame decodes pictures that are not drawn yet.
  TextureCache::get().decode_ahead(TextureCache::get().decode_budget());
}

// Visits the scene's direct children only. The pointers are copied first, so a handler may add
// children without upsetting the loop; a layer added that way is not visited.
template <class F>
void Director::each_layer(F&& f) {
  if (!running_) return;
  std::vector<Layer*> layers;
  for (const auto& c : running_->children())
    if (c->type() == NodeType::layer) layers.push_back(static_cast<Layer*>(c.get()));
  for (Layer* l : layers) f(*l);
}

void Director::deliver(void (Layer::*handler)(const TouchSet&), int count, const int ids[],
                       const float xs[], const float ys[]) {
  if (!view_ || count <= 0) return;
  const TouchSet set = view_->touches_from_frame(count, ids, xs, ys);
  each_layer([&](Layer& l) {
    // Asked at each layer's turn, so an earlier layer's handler can still switch a later one off.
    if (l.touch_enabled()) (l.*handler)(set);
  });
}

void Director::touches_began(int count, const int ids[], const float xs[], const float ys[]) {
  deliver(&Layer::touches_began, count, ids, xs, ys);
}

void Director::touches_moved(int count, const int ids[], const float xs[], const float ys[]) {
  deliver(&Layer::touches_moved, count, ids, xs, ys);
}

void Director::touches_ended(int count, const int ids[], const float xs[], const float ys[]) {
  deliver(&Layer::touches_ended, count, ids, xs, ys);
}

void Director::touches_cancelled(int count, const int ids[], const float xs[], const float ys[]) {
  deliver(&Layer::touches_cancelled, count, ids, xs, ys);
}

void Director::back_key() {
  each_layer([&](Layer& l) {
    if (l.keypad_enabled()) l.back_key_pressed();
  });
}

}  // namespace engine
