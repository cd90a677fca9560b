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

// A picture of w x h whose pixel (x, y) is paint(x, y).
template <typename Paint>
Image painted(int w, int h, Paint paint) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set(x, y, paint(x, y));
  return img;
}

// The lines "file: rule" of the shortfalls.
std::vector<std::string> lines(const std::vector<Shortfall>& shortfalls);

// What a program run gave: its exit status (-1 when it did not run or exit), its output and
// its peak resident memory (sampled every 2 ms).
struct Outcome {
  int exit_code = -1;
  std::string out;
  long peak_kb = 0;
};

// Runs the program args[0] with the rest as its arguments, collecting its standard output;
// its standard error is dropped.
Outcome run_program(std::vector<std::string> args);

}  // namespace casebook::assets::testing
