#include "engine/render/draw_list.h"

#include <algorithm>
#include <vector>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/particle_system.h"
#include "engine/render/particle_quads.h"
#include "engine/render/quad_corners.h"
#include "engine/sprite.h"

namespace engine {

void DrawList::build(Node& root, Size frame, TextureHandles& handles) {
  batch_.clear();
  frame_ = frame;
  handles_ = &handles;
  cover_ = 0;
  walk(root, Affine{});
  handles_ = nullptr;
  batch_.drop_front(cover_);
}

void DrawList::walk(Node& node, const Affine& parent) {
  if (!node.visible()) return;
  const Affine world = parent * Affine::of_node(node);
  const std::vector<Node*>& children = node.children_in_draw_order();
  const std::size_t count = children.size();
  std::size_t i = 0;
  for (; i < count && children[i]->z_order() < 0; ++i) walk(*children[i], world);
  switch (node.type()) {
    case NodeType::sprite:
      add_sprite(static_cast<Sprite&>(node), world);
      break;
    case NodeType::label: {
      const unsigned handle = handles_->handle_for(static_cast<Label&>(node));
      if (handle != 0) add_image(node, handle, world);
      break;
    }
    case NodeType::particles:
      add_particles(static_cast<ParticleSystem&>(node), parent);
      break;
    default:
      break;
  }
  for (; i < count; ++i) walk(*children[i], world);
}

void DrawList::add_sprite(const Sprite& sprite, const Affine& world) {
  const std::shared_ptr<Texture>& texture = sprite.texture();
  if (!texture) return;
  const Size s = sprite.content_size();
  const Corners k = corners_of(world, s.width, s.height);
  const bool seen = !culling_ || shows(k, frame_);
  // A picture still waiting to be decoded is decoded only once it shows.
  if (!seen && !texture->decoded) return;
  const unsigned handle = handles_->handle_for(texture, true);
  if (handle == 0 || !seen) return;
  const Color3 c = sprite.color();
  write_quad(batch_.add({handle, kBlendSourceAlpha, kBlendOneMinusSourceAlpha}), k,
             {c.r, c.g, c.b, sprite.opacity()});
  if (occlusion_ && texture->opaque && sprite.opacity() == 255) note_occluder(k);
}

void DrawList::add_image(const Node& node, unsigned handle, const Affine& world) {
  const Size s = node.content_size();
  const Corners k = corners_of(world, s.width, s.height);
  if (culling_ && !shows(k, frame_)) return;
  const Color3 c = node.color();
  write_quad(batch_.add({handle, kBlendSourceAlpha, kBlendOneMinusSourceAlpha}), k,
             {c.r, c.g, c.b, node.opacity()});
}

void DrawList::note_occluder(const Corners& k) {
  // Only a quad whose sides follow the axes covers its box exactly; one over the whole frame
  // hides everything drawn before it.
  if (k.x[0] != k.x[2] || k.x[1] != k.x[3] || k.y[0] != k.y[1] || k.y[2] != k.y[3]) return;
  if (std::min(k.x[0], k.x[1]) <= 0 && std::min(k.y[0], k.y[2]) <= 0 &&
      std::max(k.x[0], k.x[1]) >= frame_.width && std::max(k.y[0], k.y[2]) >= frame_.height)
    cover_ = batch_.quad_count() - 1;
}

void DrawList::add_particles(ParticleSystem& system, const Affine& parent) {
  if (system.particle_count() == 0) return;
  const ParticleDefinition& def = system.definition();
  const unsigned handle = handles_->handle_for(system.texture(), system.texture_from_cache());
  if (handle == 0) return;
  // Images are never premultiplied: a source factor of one would add the colour of
  // transparent pixels and ignore the particles' fading, so alpha weighs the colour instead.
  const int source = def.blend_source == kBlendOne ? kBlendSourceAlpha : def.blend_source;
  add_particle_quads(system, parent, {handle, source, def.blend_destination},
                     culling_ ? &frame_ : nullptr, batch_);
}

}  // namespace engine
