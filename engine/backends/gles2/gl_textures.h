// The GL textures a renderer uploaded: for cache images, particle images and label text.
// Each GL name records which object it belongs to and which generation of its pixels it
// holds, so a stale or reused name is never drawn with the wrong picture.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/label.h"
#include "engine/render/draw_list.h"
#include "engine/texture_cache.h"

namespace engine {

class GlTextures final : public TextureHandles {
 public:
  GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // The GL name holding the texture's current pixels, uploading them when needed; 0 when it
  // has none to upload. `reloadable` textures (those of the texture cache, which decodes
  // them again after a new surface) give up their pixels once uploaded.
  unsigned handle_for(const std::shared_ptr<Texture>& texture, bool reloadable) override {
    // A name this set uploaded lives as long as its texture: no look-up needed.
    if (texture && texture->gl_name != 0 && texture->gl_owner == serial_ &&
        texture->gl_generation == texture->generation)
      return texture->gl_name;
    return look_up_or_upload(texture, reloadable);
  }
  // The same for a label's text.
  unsigned handle_for(Label& label) override;

  // Marks the start of a frame; every so often deletes the names of objects gone.
  void begin_frame();
  // Deletes every GL name (the context must be current).
  void delete_all();
  // Forgets every GL name without deleting (after the context that held them was lost).
  void forget_all();
  std::size_t size() const { return entries_.size(); }
  // Uploads done since this object was made (tests and benchmarks).
  std::size_t uploads() const { return uploads_; }

 private:
  struct Entry {
    const void* owner = nullptr;
    std::weak_ptr<Texture> texture;  // cache and particle images
    bool label = false;
    std::uint64_t generation = 0;
    std::uint64_t last_used = 0;
  };
  // handle_for past its quick check.
  unsigned look_up_or_upload(const std::shared_ptr<Texture>& texture, bool reloadable);
  // The entry behind name if it is owner's; null otherwise.
  Entry* entry_of(unsigned name, const void* owner);
  // Uploads RGBA pixels (top row first) into name, or into a new name when name is 0.
  unsigned upload(unsigned name, int width, int height, const std::uint8_t* pixels);
  // Deletes the names of dead images and of labels not drawn for a while.
  void sweep();

  // Names this set holds; textures stamped with another serial hold none of them.
  void new_serial();

  std::unordered_map<unsigned, Entry> entries_;
  std::uint64_t serial_ = 0;
  std::uint64_t frame_ = 0;
  std::size_t uploads_ = 0;
};

}  // namespace engine
