// Images by file name under the asset root, decoded once and shared by every sprite.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/pack/image_decode.h"
#include "engine/pixel_buffer.h"

namespace engine {

struct Texture {
  std::string file;
  int width = 0;
  int height = 0;
  // RGBA8, top row first. Kept only while a renderer still has to upload it.
  PixelBuffer pixels;
  // New on every decode (new_image_generation) so a renderer knows to upload again.
  std::uint64_t generation = 0;
  // Every pixel opaque, as the PNG's header says (no alpha channel, no transparent colour).
  bool opaque = false;
  // False while the pixels wait to be decoded: the size is the header's until then.
  bool decoded = true;
  // The file's bytes, kept from the header read until the pixels are decoded.
  std::vector<std::uint8_t> encoded;
};

class TextureCache {
 public:
  // Bytes of unused images kept by default: about one case's own pictures.
  static constexpr std::size_t kDefaultBudget = 12u << 20;

  static TextureCache& get();

  // The image of that file; null (and one warning log line per file) when it is missing
  // or unreadable. An image lives while a sprite or effect holds it; once nothing does, the
  // cache keeps it for a later load while the unused images it keeps fit the byte budget,
  // the least recently used going first.
  std::shared_ptr<Texture> load(std::string_view file);
  // The same, but while a renderer claims pixels the image's size comes from its header and
  // its pixels are decoded later: by decode_ahead, or by decode_now before it is first drawn.
  // Headless the image is checked at once, as load does.
  std::shared_ptr<Texture> load_deferred(std::string_view file);
  // Decodes a deferred image now if it still waits; false when its pixels do not decode
  // (one warning naming the file; the image then draws nothing).
  bool decode_now(Texture& t);
  // Decodes waiting images, the oldest first, as long as each one's expected cost fits what
  // is left of `seconds`; one that fits no frame is decoded alone once it has waited a
  // while. Returns how many were decoded.
  std::size_t decode_ahead(double seconds);
  // Images whose pixels still wait.
  std::size_t pending_count() const;
  // Seconds a frame may spend decoding ahead (the director's per-frame slice).
  void set_decode_budget(double seconds) { decode_budget_ = seconds; }
  double decode_budget() const { return decode_budget_; }
  // Decodes every image in use again (after a new GL surface); unused ones are let go.
  void reload_all();
  // The most bytes (width x height x 4 each) of unused images to keep.
  void set_budget(std::size_t bytes);
  std::size_t budget() const { return budget_; }
  // Lets go of the least recently used unused images until those kept fit the budget
  // (the director calls this when a scene has ended).
  void trim();
  // Bytes of the unused images kept now.
  std::size_t kept_bytes() const;
  // A renderer's claim on decoded pixels: while any claim lives, each image keeps its pixels
  // after decoding (again after reload_all) until the renderer has uploaded them. A renderer
  // holds one for as long as it lives; headless, none is held and none are kept.
  class PixelClaim {
   public:
    PixelClaim() { ++get().pixel_claims_; }
    ~PixelClaim() { --get().pixel_claims_; }
    PixelClaim(const PixelClaim&) = delete;
    PixelClaim& operator=(const PixelClaim&) = delete;
  };
  bool keep_pixels() const { return pixel_claims_ > 0; }
  // Every file asked for so far, in the order first asked.
  const std::vector<std::string>& requested_files() const { return requested_; }
  std::size_t reload_count() const { return reloads_; }
  // Decodes done so far (tests and benchmarks).
  std::size_t decode_count() const { return decodes_; }
  // Forgets everything (tests).
  void clear();
  // Images in use now.
  std::size_t live_count() const;
  // The files of the images in use now.
  std::vector<std::string> files_in_use() const;
  // Lets go of every image that nothing uses (benchmarks: a cold start).
  void release_unused();

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    std::shared_ptr<Texture> kept;  // the cache's own hold, while it keeps the image
    std::uint64_t last_used = 0;
  };
  bool decode(Texture& t, std::string* error = nullptr);
  // A new texture of that file, read and decoded now or, when `defer`, only its header read.
  std::shared_ptr<Texture> make(const std::string& key, bool defer);
  // True when only the cache holds the image.
  static bool unused(const Entry& e) { return e.kept && e.kept.use_count() == 1; }
  // Trims to the given number of bytes and forgets entries of images gone.
  void trim_to(std::size_t bytes);

  std::unordered_map<std::string, Entry> textures_;
  std::unordered_map<std::string, bool> failed_;
  std::vector<std::string> requested_;
  std::size_t budget_ = kDefaultBudget;
  std::uint64_t loads_ = 0;  // the clock of last_used: loads and trims
  int pixel_claims_ = 0;
  std::size_t reloads_ = 0;
  std::size_t decodes_ = 0;
  // Deferred images in the order loaded; entries of images gone or decoded are skipped.
  std::deque<std::weak_ptr<Texture>> pending_;
  double decode_budget_ = 0.004;
  double seconds_per_pixel_ = 20e-9;  // learnt from the decodes done
  int frames_waited_ = 0;             // by an image too large for any frame's slice
};

}  // namespace engine
