// A renderer's own table of the images it holds, cache and particle images and label text:
// its handle for each and the generation of the pixels the handle holds, so an image goes up
// again only when its pixels changed, and the handles of images gone are let go. A renderer
// supplies how pixels go up and how a handle is let go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/draw_list.h"

namespace engine {

class TextureTable : public TextureHandles {
 public:
  // The image a handle is asked to hold: its pixels (RGBA8, top row first) and whose they
  // are, a cache or particle image or a label's text.
  struct Source {
    int width = 0, height = 0;
    const std::uint8_t* pixels = nullptr;
    const Texture* texture = nullptr;
    const Label* label = nullptr;
  };

  TextureTable() = default;
  TextureTable(const TextureTable&) = delete;
  TextureTable& operator=(const TextureTable&) = delete;

  // The handle holding the image's current pixels, putting them up when needed; 0 when it
  // has none to put up. Reloadable images give up their pixels once up.
  unsigned handle_for(const std::shared_ptr<Texture>& texture, bool reloadable) override;
  unsigned handle_for(Label& label) override;

  // Marks the start of a frame; every so often lets go of the handles of images gone.
  void begin_frame();
  // Lets go of every handle.
  void release_all();
  // Forgets every handle without letting go (after the context that held them was lost).
  void forget_all();
  std::size_t size() const { return entries_.size(); }
  // Uploads done since this table was made (tests and benchmarks).
  std::size_t uploads() const { return uploads_; }

 protected:
  // Puts the pixels into `handle`, or into a new handle when it is 0; returns the handle.
  virtual unsigned upload(unsigned handle, const Source& source) = 0;
  virtual void release(unsigned handle) = 0;

 private:
  struct Entry {
    unsigned handle = 0;
    std::uint64_t generation = 0;    // of the pixels the handle holds
    std::weak_ptr<Texture> texture;  // cache and particle images
    bool label = false;
    std::uint64_t last_used = 0;
  };
  // The entry of the object at that address, made when there is none.
  Entry& entry_at(const void* owner);
  unsigned put_up(Entry& e, const Source& source, std::uint64_t generation);
  // Lets go of the handles of dead images and of labels not drawn for a while.
  void sweep();

  // By the object's address: the generation tells an object from an earlier one there.
  std::unordered_map<const void*, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::size_t uploads_ = 0;
};

}  // namespace engine
