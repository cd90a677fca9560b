// The draw list: what one frame shows, as quads in drawing order grouped into runs of equal
// texture and blend, built from the running scene's tree. It calls no graphics API: any
// renderer builds it with its own texture handles and submits the runs its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "engine/render/affine.h"
#include "engine/render/quad_batch.h"

namespace engine {

class Label;
class Node;
class ParticleSystem;
class Sprite;
struct Corners;
struct Texture;

// Blend factors by the numbers particle definitions give them (GL's), which a renderer maps
// onto its own. Sprites and labels draw "source alpha, one minus source alpha".
inline constexpr int kBlendOne = 1;
inline constexpr int kBlendSourceAlpha = 0x0302;
inline constexpr int kBlendOneMinusSourceAlpha = 0x0303;

// What the draw list asks of a renderer: its handle for an image, made ready to draw (0 when
// the image has nothing to show). The handle is the texture of a BatchKey.
class TextureHandles {
 public:
  virtual ~TextureHandles() = default;
  // `reloadable` images are the texture cache's, which decodes them again after a new
  // surface: a renderer may let go of their pixels once it has them.
  virtual unsigned handle_for(const std::shared_ptr<Texture>& texture, bool reloadable) = 0;
  // The handle of a label's text.
  virtual unsigned handle_for(Label& label) = 0;
};

class DrawList {
 public:
  // Builds the quads of `root` and its visible subtree, children in z then arrival order, for
  // a frame showing (0, 0)..frame of the design space. Only the images of the quads drawn are
  // handed to `handles`, in drawing order: none of a quad culled or hidden under another.
  void build(Node& root, Size frame, TextureHandles& handles);

  // Whether quads that cover no pixel of the frame are left out (on by default).
  void set_culling(bool on) { culling_ = on; }
  // Whether the quads drawn before an opaque sprite over the whole frame are left out (on by
  // default): a sprite of an opaque picture at full opacity, its sides along the axes.
  void set_occlusion(bool on) { occlusion_ = on; }
  const QuadBatch& batch() const { return batch_; }

 private:
  // An image a quad shows, until the renderer's handle for it is known.
  struct Image {
    const void* owner = nullptr;  // the texture or the label
    const std::shared_ptr<Texture>* texture = nullptr;
    Label* label = nullptr;
    bool reloadable = false;
    unsigned handle = 0;  // the renderer's, once asked
    bool asked = false;
  };
  // Quads are made under a number of their image (its place in images_, plus one) that is
  // swapped for the renderer's handle once the quads hidden are left out, so that only the
  // images drawn are put up. False when an image had no handle: the frame is made again
  // without it.
  bool resolve();
  // The number of a texture's image or a label's text, given when first met in the build.
  unsigned image_number(const std::shared_ptr<Texture>* texture, Label* label, bool reloadable);
  bool skipped(const void* owner) const;
  void walk(Node& node, const Affine& parent);
  // The quad of a sprite's image or a label's text, of each live particle; none for a quad
  // that covers no pixel of the frame.
  void add_image(const Node& node, unsigned image, const Affine& world);
  void add_sprite(const Sprite& sprite, const Affine& world);
  // Records a drawn opaque quad that covers the frame as hiding every quad before it.
  void note_occluder(const Corners& k);
  void add_particles(ParticleSystem& system, const Affine& parent);

  QuadBatch batch_;
  std::size_t cover_ = 0;  // the last quad over the whole frame: those before it are hidden
  Size frame_;
  TextureHandles* handles_ = nullptr;
  std::vector<Image> images_;
  std::uint64_t build_ = 0;           // this build's number among every draw list's
  std::vector<const void*> nothing_;  // images that had no handle this frame
  bool culling_ = true;
  bool occlusion_ = true;
};

// The cache's pictures a frame of `root` showing (0, 0)..frame draws, as a renderer's draw
// list finds them (culled, those hidden under an opaque backdrop left out), in drawing order;
// none is decoded or put up.
std::vector<const Texture*> pictures_drawn(Node& root, Size frame);

}  // namespace engine
