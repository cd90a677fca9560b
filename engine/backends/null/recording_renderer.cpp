/*
 * Builds the draw list for a scene as a GPU renderer would, then copies its runs into draws_
 * instead of issuing them. Image handles are indices into the images table plus one, which leaves
 * 0 free to mean an image not yet put up. A known handle reuses its entry, so its upload count
 * carries on.
 */
#include "engine/backends/null/recording_renderer.h"

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/view.h"

namespace engine {

unsigned RecordingRenderer::Images::upload(unsigned handle, const Source& source) {
  if (handle == 0) {
    images.emplace_back();
    handle = static_cast<unsigned>(images.size());
  }
  Image& i = images[handle - 1];
  i.name = source.label ? source.label->text() : source.texture->file;
  i.label = source.label != nullptr;
  i.width = source.width;
  i.height = source.height;
  ++i.uploads;
  i.released = false;
  return handle;
}

void RecordingRenderer::draw(Scene& scene, const View& view) {
  ++frames_drawn_;
  images_.begin_frame();
  list_.build(scene, view.design_size(), images_);
  draws_.clear();
  const Size design = view.design_size();
  // draws_ is already cleared, so a frame with an empty design size counts as drawn but shows no
  // draws.
  if (design.width <= 0 || design.height <= 0) return;
  for (const DrawRun& run : list_.batch().runs())
    draws_.push_back({run.key.texture, run.key.blend_source, run.key.blend_destination,
                      run.first_quad, run.quads});
}

void RecordingRenderer::invalidate_state_cache() {
  images_.forget_all();
}

std::vector<std::string> RecordingRenderer::drawn_images() const {
  std::vector<std::string> names;
  for (const Draw& d : draws_) names.push_back(image(d.image).name);
  return names;
}

}  // namespace engine
