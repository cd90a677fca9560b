// The director runs one scene at a time: it steps actions and timers once per frame, swaps
// in a replacement scene at the start of the next frame, delivers input to the running
// scene's layers and hands the tree to the renderer.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/geometry.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/touch.h"
#include "engine/view.h"

namespace engine {

class Director {
 public:
  static Director& get();
  // Destroys the running scene and forgets all state (tests).
  static void reset();

  // The engine's shared GL view, which the host sizes.
  static View& shared_view();
  void set_view(View* view) { view_ = view; }
  View* view() const { return view_; }

  void set_display_stats(bool on) { display_stats_ = on; }
  bool display_stats() const { return display_stats_; }
  void set_animation_interval(double seconds) { animation_interval_ = seconds; }
  double animation_interval() const { return animation_interval_; }

  // Makes the scene the running one at once (the first scene).
  void run_with_scene(std::unique_ptr<Scene> scene);
  // Replaces the running scene at the start of the next frame; the last request wins.
  void replace_scene(std::unique_ptr<Scene> scene);
  Scene* running_scene() const { return running_.get(); }
  // The scene the next frame shows: the one replace_scene asked for, else the running one.
  Scene* scene_due() const { return next_ ? next_.get() : running_.get(); }
  // The screen the running scene shows.
  Layer* running_layer() const { return running_ ? running_->main_layer() : nullptr; }

  // Asks the game to end; the host closes once it sees ended().
  void end();
  bool ended() const { return ended_; }

  // Stops and restarts the frame loop; the first frame after a restart has zero delta.
  void stop_animation() { animating_ = false; }
  void start_animation();
  bool animating() const { return animating_; }

  // The logical window size: the design resolution once one is set.
  Size win_size() const;
  // View coordinates (design units, y downwards) to scene coordinates (y upwards).
  Point convert_to_gl(Point view_point) const;

  void set_renderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  // Blending on, depth test off: the settings every frame draws with.
  void set_default_gl_values();

  // One frame with the elapsed time measured on the steady clock.
  void main_loop();
  // One frame with a given elapsed time.
  void main_loop(double dt);
  // Frames run so far; during a frame's steps, that frame counts.
  std::uint64_t frames() const { return frames_; }
  // Seconds of game time stepped so far; during a frame's steps, its delta counts.
  double total_time() const { return total_time_; }

  // Input, in frame pixels; delivered to the running scene's layers that take it.
  void touches_began(int count, const int ids[], const float xs[], const float ys[]);
  void touches_moved(int count, const int ids[], const float xs[], const float ys[]);
  void touches_ended(int count, const int ids[], const float xs[], const float ys[]);
  void touches_cancelled(int count, const int ids[], const float xs[], const float ys[]);
  void back_key();

  // Called whenever a scene becomes the running one.
  void set_scene_listener(std::function<void(Scene&)> listener) {
    scene_listener_ = std::move(listener);
  }

 private:
  void make_running(std::unique_ptr<Scene> scene);
  template <class F>
  void each_layer(F&& f);
  // Hands a touch set, converted from frame pixels, to every layer that takes touches.
  void deliver(void (Layer::*handler)(const TouchSet&), int count, const int ids[],
               const float xs[], const float ys[]);

  View* view_ = nullptr;
  Renderer* renderer_ = nullptr;
  bool display_stats_ = false;
  double animation_interval_ = 1.0 / 60;
  std::unique_ptr<Scene> running_;
  std::unique_ptr<Scene> next_;
  bool ended_ = false;
  bool animating_ = true;
  bool next_delta_zero_ = false;
  std::optional<std::chrono::steady_clock::time_point> last_frame_;
  std::uint64_t frames_ = 0;
  double total_time_ = 0;
  std::function<void(Scene&)> scene_listener_;
  // The running scene's nodes, and those that want update(), as of tree_changes_seen_.
  std::vector<Node*> frame_nodes_;
  std::vector<Node*> updating_nodes_;
  std::uint64_t tree_changes_seen_ = 0;
  bool nodes_stale_ = true;
};

}  // namespace engine
