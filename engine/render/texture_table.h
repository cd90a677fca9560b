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
  // Forgets every handle (the renderer lets go of them with its context).
  ~TextureTable() override;
  TextureTable(const TextureTable&) = delete;
  TextureTable& operator=(const TextureTable&) = delete;

  // The handle holding the image's current pixels, putting them up when needed; 0 when it
  // has none to put up. Reloadable images give up their pixels once up. Each image asked for
  // is one the frame draws: the texture cache is told so.
  unsigned handle_for(const std::shared_ptr<Texture>& texture, bool reloadable) override;
  unsigned handle_for(Label& label) override;
  // Puts a cache image's decoded pixels up before any frame draws it (one a screen expects to
  // show next), so that the frame that first draws it need not; nothing when they are up.
  void put_up_ahead(const std::shared_ptr<Texture>& texture);

  // Marks the start of a frame (for the texture cache too); lets go of the handles of images
  // gone or whose pixels the cache let go of, every so often and whenever it let go of some;
  // puts up one expected image (put_up_ahead).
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
    bool other = false;  // not a cache image: a label's text or an effect's own image
    std::size_t bytes = 0;
    std::uint64_t last_used = 0;
  };
  // A cache or particle image's entry, or null.
  Entry* entry_of(const Texture& t);
  unsigned put_up(Entry& e, const Source& source, std::uint64_t generation);
  // Puts up a cache or particle image's new pixels in its entry (`found`, or a new one).
  unsigned put_up_image(Entry* found, const std::shared_ptr<Texture>& t, bool reloadable);
  // Lets go of the handles of dead images and of labels not drawn for a while.
  void sweep();
  void let_go(const Entry& e);
  // Clears the note an image keeps of its entry here.
  void unlink(const Entry& e);
  // Tells the texture cache of a drawn image that is not its own (e: its entry, if any).
  void drawn_other(const Entry* e, std::size_t bytes);
  // Tells the texture cache the bytes held of other images this frame has not drawn.
  void report_other() const;

  // By the object's address: the generation tells an object from an earlier one there.
  std::unordered_map<const void*, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::size_t uploads_ = 0;
  std::uint64_t releases_seen_ = 0;  // the cache's count of images let go, at the last sweep
  // Bytes of the images held that are not the cache's, and of those drawn this frame.
  std::size_t other_held_ = 0, other_drawn_ = 0;
};

}  // namespace engine
