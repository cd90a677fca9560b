#include "assets/page_icons.h"

#include "assets/generate.h"
#include "assets/pack_common.h"

namespace casebook::assets {

Image page_icon(const PageIcon& icon) {
  if (!icon.maskable) return favicon(icon.side);
  // The rounded square's own colour to the edges, the icon within the safe circle.
  const Image inner = favicon(icon.side * 7 / 10);
  Image img(icon.side, icon.side, inner.at(inner.width / 2, inner.height * 15 / 16));
  draw_image(img, inner, (icon.side - inner.width) / 2, (icon.side - inner.height) / 2);
  return img;
}

void write_page_icons(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const PageIcon& icon : kPageIcons) write_file(dir / icon.file, encode_png(page_icon(icon)));
}

}  // namespace casebook::assets
