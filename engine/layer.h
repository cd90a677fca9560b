// Layers receive touch sets and the back key; a scene is the root of a tree that the
// director runs. Each screen of the game is a layer inside its own scene.
#pragma once

#include <memory>

#include "engine/node.h"
#include "engine/touch.h"

namespace engine {

class Layer : public Node {
 public:
  // class_name names the screen in tools and logs ("HelloWorld", "level_1", ...).
  explicit Layer(const char* class_name) : Node(NodeType::layer), class_name_(class_name) {}

  const char* kind() const override { return "layer"; }
  const char* class_name() const { return class_name_; }

  // The layer's own set-up: it covers the window. False only on failure.
  virtual bool init();

  void set_touch_enabled(bool on) { touch_enabled_ = on; }
  bool touch_enabled() const { return touch_enabled_; }
  void set_keypad_enabled(bool on) { keypad_enabled_ = on; }
  bool keypad_enabled() const { return keypad_enabled_; }

  virtual void touches_began(const TouchSet&) {}
  virtual void touches_moved(const TouchSet&) {}
  virtual void touches_ended(const TouchSet&) {}
  virtual void touches_cancelled(const TouchSet&) {}
  virtual void back_key_pressed() {}

 private:
  const char* class_name_;
  bool touch_enabled_ = false;
  bool keypad_enabled_ = false;
};

class Scene : public Node {
 public:
  Scene() : Node(NodeType::scene) {}
  const char* kind() const override { return "scene"; }
  // The first layer child, the screen this scene shows (null if none).
  Layer* main_layer() const;
};

// The standard factory of a screen: a zero-initialised layer whose set-up ran, or null when
// the set-up failed.
template <class L>
std::unique_ptr<L> create_layer() {
  auto layer = std::make_unique<L>();
  if (!layer->init()) return nullptr;
  return layer;
}

// A new scene holding a new layer of that screen as its only child.
template <class L>
std::unique_ptr<Scene> scene_with() {
  auto scene = std::make_unique<Scene>();
  if (auto layer = L::create()) scene->add_child(std::move(layer));
  return scene;
}

}  // namespace engine
