// A renderer that draws nothing and records what each frame would show: the draw list's
// quads and, in drawing order, one draw per run with its image and blend, as a GPU renderer
// issues them. Its images sit in a table as a GPU renderer's do, so uploads, pixels given up
// and recovery after a new surface go alike; it needs no graphics context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture_table.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"

namespace engine {

class RecordingRenderer final : public Renderer {
 public:
  // An image as it was last put up.
  struct Image {
    std::string name;  // the image's file, or the label's text
    bool label = false;
    int width = 0, height = 0;
    std::size_t uploads = 0;
    bool released = false;
  };
  // One draw: a run of the draw list's quads.
  struct Draw {
    unsigned image = 0;  // the handle: image(handle) says which
    int blend_source = 0, blend_destination = 0;
    std::size_t first_quad = 0, quads = 0;
  };

  void draw(Scene& scene, const View& view) override;
  // After a lost context: every image is put up again on its next draw.
  void invalidate_state_cache() override;
  void reload_default_shaders() override {}
  void reinit_primitives() override {}
  void apply_default_gl_values() override {}

  // What the last frame drew.
  const std::vector<Draw>& draws() const { return draws_; }
  std::size_t draw_calls() const { return draws_.size(); }
  std::size_t quads() const { return list_.batch().quad_count(); }
  const QuadBatch& batch() const { return list_.batch(); }
  // The names of the last frame's draws' images, in drawing order.
  std::vector<std::string> drawn_images() const;

  const Image& image(unsigned handle) const { return images_.images[handle - 1]; }
  std::size_t uploads() const { return images_.uploads(); }
  std::uint64_t frames_drawn() const { return frames_drawn_; }
  void set_culling(bool on) { list_.set_culling(on); }
  void set_occlusion(bool on) { list_.set_occlusion(on); }
  // Bytes (four a pixel) of the images it holds now, and of those the last frame drew.
  std::size_t bytes_held() const;
  std::size_t bytes_drawn() const;

 private:
  struct Images final : TextureTable {
    unsigned upload(unsigned handle, const Source& source) override;
    void release(unsigned handle) override { images[handle - 1].released = true; }
    std::vector<Image> images;
  };

  // Images keep their pixels until put up, as for a GPU renderer.
  TextureCache::PixelClaim pixels_;
  Images images_;
  DrawList list_;
  std::vector<Draw> draws_;
  std::uint64_t frames_drawn_ = 0;
};

}  // namespace engine
