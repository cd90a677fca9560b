// The GL textures a renderer uploaded, for cache images, particle images and label text: the
// renderer's texture table, with GL names as its handles.
#pragma once

#include "engine/render/texture_table.h"

namespace engine {

class GlTextures final : public TextureTable {
 private:
  // Uploads RGBA pixels (top row first) into name, or into a new name when name is 0.
  unsigned upload(unsigned name, const Source& source) override;
  void release(unsigned name) override;
};

}  // namespace engine
