// Images by file name under the asset root, decoded once and shared by every sprite.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/pack/image_decode.h"
#include "engine/pixel_buffer.h"

namespace engine {

struct Texture {
  // What each frame reads first, together (a frame meets every image it draws).
  int width = 0;
  int height = 0;
  // New on every decode (new_image_generation) so a renderer knows to upload again.
  std::uint64_t generation = 0;
  // Every pixel opaque, as the PNG's header says (no alpha channel, no transparent colour).
  bool opaque = false;
  // False while the pixels wait to be decoded: the size is the header's until then.
  bool decoded = true;
  // Sized by a header the host knew (picture_headers.h) while its file has not come yet.
  bool awaiting_file = false;
  // Handed to the decoder off the main thread, whose pixels have not come back yet.
  bool decoding_elsewhere = false;
  // How many ExpectedPictures hold it, and whether the last fit_to_frame set its bytes aside
  // while it waits for its pixels.
  int expected = 0;
  bool set_aside = false;
  // The draw list's number for the image in the build it was last met in.
  unsigned list_number = 0;
  std::uint64_t list_build = 0;
  // The draw clock's reading when a renderer last drew the image; 0 when never drawn.
  std::uint64_t last_drawn = 0;
  // The renderer's table that holds a handle for the image and its entry there, so that a
  // frame finds it without a lookup (the table's to set and clear).
  const void* held_by = nullptr;
  void* held_entry = nullptr;

  std::string file;
  // RGBA8, top row first. Kept only while a renderer still has to upload it.
  PixelBuffer pixels;
  // The file's bytes, kept only by a load that decodes at once.
  std::vector<std::uint8_t> encoded;
};

class TextureCache {
 public:
  // Bytes of unused images kept by default: about one case's own pictures. Once a renderer
  // draws, what a frame allows (fit_to_frame) bounds them too.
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
  // First fits what is held to the last frame drawn (fit_to_frame), then decodes waiting
  // images, the oldest first, as long as each one's expected cost fits what is left of
  // `seconds` and its bytes fit the frame's allowance; one that fits no frame's time is
  // decoded alone once it has waited a while. Returns how many were decoded.
  std::size_t decode_ahead(double seconds);
  // Images whose pixels still wait.
  std::size_t pending_count() const;
  // Files have come (a host that fetches the pack in parts): images that waited for theirs
  // go back in line to be decoded ahead.
  void files_arrived();
  // A decoder off the main thread (a page's worker), given an image and its file's bytes: true
  // when it has taken them, and it gives the pixels to finish_decode later; they must be
  // decode_png's. Where one is set, each deferred image whose file is here goes to it as it is
  // loaded (those of a new screen come back before or soon after its first frame), and
  // decode_ahead hands it each image it would decode (one let go, one whose file came late),
  // within its bytes' bound and as many as its slice of time lets it copy. Null (the
  // default): none.
  using DecodeElsewhere =
      std::function<bool(const std::shared_ptr<Texture>&, const std::vector<std::uint8_t>&)>;
  void set_decode_elsewhere(DecodeElsewhere start) { decode_elsewhere_ = std::move(start); }
  // The pixels an image's decode elsewhere gave, taken unless it was decoded meanwhile; with
  // `failed`, or pixels of another size than its header's, the image goes back in line to be
  // decoded here.
  void finish_decode(Texture& t, int width, int height, PixelBuffer pixels, bool failed = false);
  // Seconds a frame may spend decoding ahead (the director's per-frame slice).
  void set_decode_budget(double seconds) { decode_budget_ = seconds; }
  double decode_budget() const { return decode_budget_; }
  // Decodes every image in use again (after a new GL surface); unused ones are let go.
  void reload_all();
  // The most bytes (width x height x 4 each) of unused images to keep.
  void set_budget(std::size_t bytes);
  std::size_t budget() const { return budget_; }
  // Lets go of unused images, the least recently drawn (then used) first, until those kept
  // fit the budget (the director calls this when a scene has ended).
  void trim();
  // Bytes of the unused images kept now.
  std::size_t kept_bytes() const;

  // What a renderer tells the cache of each frame it draws: that a frame begins, each image
  // it draws (once or more), and the bytes of the other images it draws (label text).
  void begin_drawn_frame();
  void note_drawn(Texture& t);
  void note_drawn_bytes(std::size_t bytes) { drawn_bytes_ += bytes; }
  // Bytes the renderer holds for other images that the frame does not draw: they take their
  // share of the allowance first.
  void set_held_elsewhere(std::size_t bytes) { held_elsewhere_ = bytes; }
  // Bytes of undrawn decoded images the last frame allows.
  std::size_t allowance() const {
    return drawn_bytes_ > held_elsewhere_ ? drawn_bytes_ - held_elsewhere_ : 0;
  }
  // Bytes (four a pixel) of the images the last frame drew: the allowance of decoded images
  // that frame did not draw.
  std::size_t drawn_bytes() const { return drawn_bytes_; }
  // Once a renderer has drawn a frame, holds decoded pixels of images that frame did not
  // draw (on the GPU or not) within its allowance: expected pictures first (the bytes of
  // those still waiting set aside for them), then the most recently drawn, those never drawn
  // after them in the order loaded. Kept unused images beyond it are let go;
  // images in use go back to waiting for their pixels, decoded again when drawn. Before
  // any frame is drawn it does nothing.
  void fit_to_frame();
  // An expected image (ExpectedPictures) whose decoded pixels wait for a renderer to put them
  // up, or null: a renderer puts one up as a frame begins, so that the frame that first draws
  // it need not.
  std::shared_ptr<Texture> expected_to_put_up() const;
  // Bytes of decoded images not drawn by the last frame, still held after fit_to_frame.
  std::size_t undrawn_bytes() const;
  // Bytes of decoded pixels waiting in memory for a renderer to put them up.
  std::size_t pixel_bytes() const;
  // Counts every time the cache lets go of an image or its pixels: a renderer then lets go of
  // what it holds for them.
  std::uint64_t releases() const { return releases_; }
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

  // The images a screen means to draw soon, the screen its likeliest input opens (case
  // select: the room of the case shown). While held they stay loaded and are decoded ahead of
  // any other, within what a frame allows; headless (no renderer claims pixels) nothing is
  // held, since a scene decodes its pictures as it loads them.
  class ExpectedPictures {
   public:
    ExpectedPictures() = default;
    // Lets go without touching the cache, which may be gone at exit (a scene's end trims it).
    ~ExpectedPictures();
    ExpectedPictures(const ExpectedPictures&) = delete;
    ExpectedPictures& operator=(const ExpectedPictures&) = delete;
    // Holds these files' images in this order, letting go of those held before.
    void expect(const std::vector<std::string>& files);
    const std::vector<std::shared_ptr<Texture>>& held() const { return held_; }

   private:
    std::vector<std::shared_ptr<Texture>> held_;
  };

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    std::shared_ptr<Texture> kept;  // the cache's own hold, while it keeps the image
    std::uint64_t last_used = 0;
    std::uint64_t order = 0;  // when first loaded
  };
  bool decode(Texture& t, std::string* error = nullptr);
  // A new texture of that file, read and decoded now or, when `defer`, only its header read.
  std::shared_ptr<Texture> make(const std::string& key, bool defer);
  // True when only the cache holds the image.
  static bool unused(const Entry& e) { return e.kept && e.kept.use_count() == 1; }
  // Trims to the given number of bytes and forgets entries of images gone.
  void trim_to(std::size_t bytes);
  // Lets go of an image's pixels: it waits to be decoded again.
  void unload(Entry& e, Texture& t);
  // Hands the image with its file's bytes to the decoder elsewhere; true when it took them.
  bool start_elsewhere(const std::shared_ptr<Texture>& t, const std::vector<std::uint8_t>& bytes);
  // fit_to_frame unless nothing it weighs moved since it last ran; true when it ran.
  bool fit_to_frame_if_moved();
  // Whether the image holds decoded pixels, on the GPU or not, that the last frame did not draw.
  bool undrawn(const Texture& t) const {
    return t.decoded && t.generation != 0 && t.last_drawn != draw_clock_;
  }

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
  // Deferred images whose files have not come, set aside by decode_ahead until files_arrived.
  std::vector<std::weak_ptr<Texture>> awaiting_;
  double decode_budget_ = 0.004;
  DecodeElsewhere decode_elsewhere_;
  double seconds_per_pixel_ = 20e-9;  // learnt from the decodes done
  int frames_waited_ = 0;             // by an image too large for any frame's slice
  std::uint64_t draw_clock_ = 0;      // frames drawn
  std::size_t drawn_bytes_ = 0;       // by the frame of draw_clock_
  std::size_t undrawn_bytes_ = 0;     // as fit_to_frame left them, plus decodes since
  std::uint64_t releases_ = 0;
  std::uint64_t orders_ = 0;
  bool drawn_any_ = false;        // a frame was drawn since the last clear
  std::uint64_t drawn_mark_ = 0;  // of the images the frame of draw_clock_ drew
  std::uint64_t changes_ = 0;     // loads, decodes and lets-go that fit_to_frame must weigh
  // What the last fit_to_frame weighed: when nothing moved since, it stands.
  std::uint64_t fitted_mark_ = 0, fitted_changes_ = 0;
  std::size_t fitted_bytes_ = 0;
  std::size_t held_elsewhere_ = 0;
  bool fitted_ = false;
  bool none_fits_ = false;  // no waiting image fitted the allowance since the last fit
};

}  // namespace engine
