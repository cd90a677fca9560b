// Small files the engine tests load: PNGs of given sizes, a font folder, particle plists.
#pragma once

#include <string>

namespace fixtures {

// A fresh empty folder under the test temp dir.
std::string make_folder(const std::string& name);
// Writes a w x h PNG filled with one colour.
void write_png(const std::string& path, int w, int h, unsigned rgba = 0xff3366ffu);
// Writes a text file.
void write_text(const std::string& path, const std::string& text);
// The folder of Debian's DejaVu fonts.
std::string font_folder();

}  // namespace fixtures
