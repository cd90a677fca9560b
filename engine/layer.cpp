/*
 * Gives layers their default set-up and finds a scene's screen by its children's type tags.
 */
#include "engine/layer.h"

#include "engine/director.h"

namespace engine {

bool Layer::init() {
  set_position({0, 0});
  return true;
}

Layer* Scene::main_layer() const {
  for (const auto& c : children())
    if (c->type() == NodeType::layer) return static_cast<Layer*>(c.get());
  return nullptr;
}

}  // namespace engine
