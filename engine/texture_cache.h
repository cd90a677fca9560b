// Images by file name under the asset root, decoded once and shared by every sprite.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct Texture {
  std::string file;
  int width = 0;
  int height = 0;
  // RGBA8, top row first. Kept only while a renderer still has to upload it.
  std::vector<std::uint8_t> pixels;
  // Bumped on every reload so a renderer knows to upload again.
  std::uint64_t generation = 0;
  // The renderer's handle for the uploaded image (0: not uploaded), which renderer's set of
  // names it belongs to and the generation it holds.
  unsigned gl_name = 0;
  std::uint64_t gl_owner = 0;
  std::uint64_t gl_generation = 0;
};

class TextureCache {
 public:
  static TextureCache& get();

  // The image of that file; null (and one warning log line per file) when it is missing
  // or unreadable. The cache keeps an image while a sprite or effect holds it: a scene's
  // images are freed with the scene unless the next one uses them too.
  std::shared_ptr<Texture> load(std::string_view file);
  // Decodes every image in use again (after a new GL surface).
  void reload_all();
  // Whether decoded pixels are kept for a renderer to upload (off when headless).
  void set_keep_pixels(bool keep) { keep_pixels_ = keep; }
  bool keep_pixels() const { return keep_pixels_; }
  // Every file asked for so far, in the order first asked.
  const std::vector<std::string>& requested_files() const { return requested_; }
  std::size_t reload_count() const { return reloads_; }
  // Forgets everything (tests).
  void clear();
  // Images in use now.
  std::size_t live_count() const;
  // The files of the images in use now.
  std::vector<std::string> files_in_use() const;
  // Lets go of every image that nothing uses (benchmarks: a cold start).
  void release_unused();

 private:
  bool decode(Texture& t);

  std::unordered_map<std::string, std::weak_ptr<Texture>> textures_;
  std::unordered_map<std::string, bool> failed_;
  std::vector<std::string> requested_;
  bool keep_pixels_ = false;
  std::size_t reloads_ = 0;
};

// Decodes an image file to RGBA8, top row first; false when unreadable.
bool decode_image(const std::string& path, int& width, int& height,
                  std::vector<std::uint8_t>* pixels);

}  // namespace engine
