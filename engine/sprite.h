// A node showing one image from the texture cache, its content size the image's size.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/node.h"
#include "engine/texture_cache.h"

namespace engine {

class Sprite : public Node {
 public:
  // A sprite of that image file; a missing image gives an empty sprite (size 0).
  static std::unique_ptr<Sprite> create(std::string_view file);
  Sprite() : Node(NodeType::sprite) {}

  const char* kind() const override { return "sprite"; }

  // Replaces the image through the texture cache; the sprite takes the new image's size.
  void set_image(std::string_view file);
  // The file of the current image.
  const std::string& image_file() const { return file_; }
  // The current image (null for an empty sprite).
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  std::string file_;
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
