/*
 * Binds a sprite to a shared cached image, on creation and on replacement alike.
 */
#include "engine/sprite.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::create(std::string_view file) {
  auto s = std::make_unique<Sprite>();
  s->set_image(file);
  return s;
}

void Sprite::set_image(std::string_view file) {
  file_ = std::string(file);
  texture_ = TextureCache::get().load_deferred(file);
  // The width and height are already known here, even while the pixels still wait to be decoded.
  set_content_size(
      texture_ ? Size{static_cast<float>(texture_->width), static_cast<float>(texture_->height)}
               : Size{});
}

}  // namespace engine
