// The web page's own icons, for a phone's home screen: the pack's icon at the sizes an
// installed page asks for. No file the game loads.
#pragma once

#include <filesystem>

#include "assets/image.h"

namespace casebook::assets {

struct PageIcon {
  const char* file;
  int side;
  bool maskable;  // full bleed, the glass inside the middle circle (80% across) any mask keeps
};
inline constexpr PageIcon kPageIcons[] = {
    {"page-icon-192.png", 192, false},
    {"page-icon-512.png", 512, true},
};

// The icon drawn at its side.
Image page_icon(const PageIcon& icon);

// Writes every page icon into `dir`.
void write_page_icons(const std::filesystem::path& dir);

}  // namespace casebook::assets
