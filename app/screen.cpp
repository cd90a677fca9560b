/*
 * Scales and places a screen's nodes from the window size, and tests touches against them.
 * read_window_size must run before placement, since the scales start at 0 and win_size feeds
 * place_design.
 */
#include "app/screen.h"

#include "engine/director.h"
#include "engine/log.h"

namespace casebook {

// A 2048 x 1536 window gives scale 2 on both axes; a 1024 x 768 one gives 1.
void Screen::read_window_size() {
  win_size = engine::Director::get().win_size();
  // The game's own float forms: x times 1/1024, y divided by 768. Keep both as written.
  scale_x = win_size.width * 0.0009765625f;
  scale_y = win_size.height / 768;
}

// In a 2048 x 1536 window, design point (512, 384) becomes (1024, 768).
engine::Point Screen::place_design(float x, float y) const {
  // The game's own float forms and order of operations, as for the scale: keep them.
  return {win_size.width * 0.0009765625f * x, win_size.height / 768 * y};
}

engine::Sprite* Screen::add_sprite(std::string name, std::string_view file, engine::Point at,
                                   int z) {
  auto sprite = engine::Sprite::create(file);
  sprite->set_name(std::move(name));
  sprite->set_position(at);
  sprite->set_scale(scale_x, scale_y);
  // The sprite is moved into the node tree, so the caller gets a non-owning pointer to it.
  return add_child(std::move(sprite), z);
}

engine::Label* Screen::add_label(std::string name, std::string_view text, std::string_view font,
                                 int size, engine::Point at, int z) {
  auto label = engine::Label::create(text, font, size);
  label->set_name(std::move(name));
  label->set_position(at);
  label->set_scale(scale_x, scale_y);
  return add_child(std::move(label), z);
}

engine::ParticleSystem* Screen::add_particles(std::string name, std::string_view file,
                                              engine::Point at, int z) {
  auto effect = engine::ParticleSystem::create(file);
  effect->set_name(std::move(name));
  effect->set_position(at);
  effect->set_scale(scale_x, scale_y);
  return add_child(std::move(effect), z);
}

void Screen::take_touch(const engine::TouchSet& touches) {
  // An empty set leaves the previous touch_point in place.
  if (touches.empty()) return;
  touch_point = touches.front().location_in_view();
  // Converts from the view's top-left origin to the bottom-left one that node positions use.
  touch_point = engine::Director::get().convert_to_gl(touch_point);
}

void Screen::log_touch_point() const {
  engine::log("x=%f,y=%f", touch_point.x, touch_point.y);
}

// Call take_touch first, and pass a non-null node, as it is dereferenced unchecked.
bool Screen::touched(const engine::Node* node) const {
  return node->bounding_box().contains(touch_point);
}

}  // namespace casebook
