/*
 * Turns a node tree into batched quads in two stages. A walk down the tree multiplies transforms,
 * drops what cannot be seen and adds quads under provisional image numbers. Then, once the quads
 * under the last full-frame cover are removed, resolve() asks the renderer for handles and writes
 * them over those numbers. An image that yields no handle goes into nothing_, and the walk starts
 * over. Textures carry their provisional number themselves, stamped with a build number taken from
 * one counter shared by all draw lists.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <vector>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/particle_system.h"
#include "engine/render/particle_quads.h"
#include "engine/render/quad_corners.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {
// Tells the builds of draw lists apart, for the numbers they leave on textures.
std::uint64_t g_builds = 0;
}  // namespace

void DrawList::build(Node& root, Size frame, TextureHandles& handles) {
  frame_ = frame;
  handles_ = &handles;
  nothing_.clear();
  // Each repeat has at least one more owner in nothing_, which the walk then skips, so the loop
  // ends. The whole walk is rerun because a picture that failed may have been the cover hiding
  // others.
  do {
    batch_.clear();
    images_.clear();
    // Every pass needs a new number: images_ was just emptied, so the numbers the last pass left
    // on textures no longer point into it.
    build_ = ++g_builds;
    cover_ = 0;
    walk(root, Affine{});
    // cover_ is the index of the covering quad, so dropping that many leaves the cover itself
    // first; 0 drops nothing.
    batch_.drop_front(cover_);
  } while (!resolve());
  handles_ = nullptr;
}

bool DrawList::resolve() {
  bool all = true;
  for (std::size_t r = 0; r < batch_.runs().size(); ++r) {
    Image& i = images_[batch_.runs()[r].key.texture - 1];
    // One image can stand in several runs, so it is asked for once and its handle, even 0, is
    // reused.
    if (i.handle == 0 && !i.asked) {
      i.asked = true;
      i.handle =
          i.label ? handles_->handle_for(*i.label) : handles_->handle_for(*i.texture, i.reloadable);
      if (i.handle == 0) {
        nothing_.push_back(i.owner);
        all = false;
      }
    }
    batch_.set_run_texture(r, i.handle);
  }
  return all;
}

unsigned DrawList::image_number(const std::shared_ptr<Texture>* texture, Label* label,
                                bool reloadable) {
  if (texture) {
    // The number this build gave the texture, if any, is left on it.
    Texture& t = **texture;
    if (t.list_build == build_) return t.list_number;
    images_.push_back({&t, texture, nullptr, reloadable});
    t.list_build = build_;
    t.list_number = static_cast<unsigned>(images_.size());
    return t.list_number;
  }
  // Labels carry no mark, so they are searched for by address, newest first.
  for (std::size_t n = images_.size(); n > 0; --n)
    if (images_[n - 1].owner == label) return static_cast<unsigned>(n);
  images_.push_back({label, nullptr, label, false});
  return static_cast<unsigned>(images_.size());
}

bool DrawList::skipped(const void* owner) const {
  return !nothing_.empty() && std::find(nothing_.begin(), nothing_.end(), owner) != nothing_.end();
}

void DrawList::walk(Node& node, const Affine& parent) {
  if (!node.visible()) return;
  const Affine world = parent * Affine::of_node(node);
  const std::vector<Node*>& children = node.children_in_draw_order();
  const std::size_t count = children.size();
  std::size_t i = 0;
  // Children come sorted by z, so those below zero go under the node's own quad, and i carries on
  // from there after it.
  for (; i < count && children[i]->z_order() < 0; ++i) walk(*children[i], world);
  switch (node.type()) {
    case NodeType::sprite:
      add_sprite(static_cast<Sprite&>(node), world);
      break;
    case NodeType::label: {
      Label& label = static_cast<Label&>(node);
      if (label.image().width > 0 && label.image().height > 0 && !skipped(&label))
        add_image(node, image_number(nullptr, &label, false), world);
      break;
    }
    case NodeType::particles:
      // Takes the parent's transform, not world, because add_particle_quads applies the system's
      // position and scale itself.
      add_particles(static_cast<ParticleSystem&>(node), parent);
      break;
    default:
      break;
  }
  for (; i < count; ++i) walk(*children[i], world);
}

namespace {
// An image that was decoded and has nothing to show.
bool failed(const Texture& t) {
  return t.decoded && t.generation == 0;
}
}  // namespace

void DrawList::add_sprite(const Sprite& sprite, const Affine& world) {
  const std::shared_ptr<Texture>& texture = sprite.texture();
  if (!texture || failed(*texture) || skipped(texture.get())) return;
  const Size s = sprite.content_size();
  const Corners k = corners_of(world, s.width, s.height);
  if (culling_ && !shows(k, frame_)) return;
  const Color3 c = sprite.color();
  write_quad(batch_.add({image_number(&texture, nullptr, true), kBlendSourceAlpha,
                         kBlendOneMinusSourceAlpha}),
             k, {c.r, c.g, c.b, sprite.opacity()});
  // Must follow the adding of the quad, as note_occluder takes the batch's last quad for the
  // cover.
  if (occlusion_ && texture->opaque && sprite.opacity() == 255) note_occluder(k);
}

void DrawList::add_image(const Node& node, unsigned image, const Affine& world) {
  const Size s = node.content_size();
  const Corners k = corners_of(world, s.width, s.height);
  if (culling_ && !shows(k, frame_)) return;
  const Color3 c = node.color();
  write_quad(batch_.add({image, kBlendSourceAlpha, kBlendOneMinusSourceAlpha}), k,
             {c.r, c.g, c.b, node.opacity()});
}

void DrawList::note_occluder(const Corners& k) {
  // Only a quad whose sides follow the axes covers its box exactly; one over the whole frame
  // hides everything drawn before it.
  if (k.x[0] != k.x[2] || k.x[1] != k.x[3] || k.y[0] != k.y[1] || k.y[2] != k.y[3]) return;
  // min and max allow for mirrored sprites, whose corners swap sides. A later cover replaces an
  // earlier one: as the 13th quad it sets cover_ to 12, and the twelve before it go.
  if (std::min(k.x[0], k.x[1]) <= 0 && std::min(k.y[0], k.y[2]) <= 0 &&
      std::max(k.x[0], k.x[1]) >= frame_.width && std::max(k.y[0], k.y[2]) >= frame_.height)
    cover_ = batch_.quad_count() - 1;
}

void DrawList::add_particles(ParticleSystem& system, const Affine& parent) {
  if (system.particle_count() == 0) return;
  const std::shared_ptr<Texture>& texture = system.texture();
  if (!texture || failed(*texture) || skipped(texture.get())) return;
  const ParticleDefinition& def = system.definition();
  const unsigned image = image_number(&texture, nullptr, system.texture_from_cache());
  // Images are never premultiplied: a source factor of one would add the colour of
  // transparent pixels and ignore the particles' fading, so alpha weighs the colour instead.
  const int source = def.blend_source == kBlendOne ? kBlendSourceAlpha : def.blend_source;
  add_particle_quads(system, parent, {image, source, def.blend_destination},
                     culling_ ? &frame_ : nullptr, batch_);
}

namespace {
// Handles that only note the pictures asked for.
class NotedPictures final : public TextureHandles {
 public:
  unsigned handle_for(const std::shared_ptr<Texture>& texture, bool) override {
    pictures.push_back(texture.get());
    // Any handle but 0 will do: resolve() then succeeds in a single pass, so each picture is noted
    // once.
    return 1;
  }
  unsigned handle_for(Label&) override { return 1; }
  std::vector<const Texture*> pictures;
};
}  // namespace

std::vector<const Texture*> pictures_drawn(Node& root, Size frame) {
  DrawList list;
  NotedPictures noted;
  list.build(root, frame, noted);
  return std::move(noted.pictures);
}

}  // namespace engine
