// A placeholder pack generated once per test process, and helpers to break copies of it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assets/check.h"
#include "assets/image.h"

namespace casebook::assets::testing {

// The directory of the pack generated for this test process (generated on first use).
const std::filesystem::path& generated_pack();

// A fresh, empty directory of its own under the process's scratch folder.
std::filesystem::path fresh_dir(const std::string& name);

// A copy of the generated pack in a fresh directory.
std::filesystem::path copy_of_pack(const std::string& name);

// Reads a picture of a pack with its pixels; fails the test when it does not decode.
Image read_picture(const std::filesystem::path& file);

// Writes a picture as PNG.
void write_picture(const std::filesystem::path& file, const Image& img);

// The lines "file: rule" of the shortfalls.
std::vector<std::string> lines(const std::vector<Shortfall>& shortfalls);

}  // namespace casebook::assets::testing
