/*
 * Turns each frame's draw list into a record of draws, one per run, and keeps a table of image
 * descriptions where a GPU renderer would keep textures. draw() rebuilds the list against that
 * table, and the queries read what the last frame left.
 */
#include "engine/backends/null/recording_renderer.h"

#include <algorithm>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/view.h"

namespace engine {

unsigned RecordingRenderer::Images::upload(unsigned handle, const Source& source) {
  // Handles are the index plus one, so 0 can mean not yet put up: the first image lands at index 0
  // and gets handle 1.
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
  // A design size without area records no draws, though the frame has already been counted.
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

namespace {
std::size_t bytes_of(const RecordingRenderer::Image& i) {
  return static_cast<std::size_t>(i.width) * static_cast<std::size_t>(i.height) * 4;
}
}  // namespace

std::size_t RecordingRenderer::bytes_held() const {
  std::size_t bytes = 0;
  for (const Image& i : images_.images)
    if (!i.released) bytes += bytes_of(i);
  return bytes;
}

std::size_t RecordingRenderer::bytes_drawn() const {
  std::vector<unsigned> seen;
  std::size_t bytes = 0;
  // An image used by several runs counts once: 64 x 32 pixels drawn twice add 8192 bytes, not
  // 16384.
  for (const Draw& d : draws_) {
    if (std::find(seen.begin(), seen.end(), d.image) != seen.end()) continue;
    seen.push_back(d.image);
    bytes += bytes_of(image(d.image));
  }
  return bytes;
}

}  // namespace engine
