// The shared generated pack and scratch folders of the asset tests.
#include "pack_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "assets/generate.h"

namespace casebook::assets::testing {
namespace fs = std::filesystem;

namespace {

// A scratch folder per test process, removed when the process ends.
struct Scratch {
  fs::path root;
  Scratch() {
    root = fs::temp_directory_path() / ("casebook-assets-tests-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

}  // namespace

const fs::path& generated_pack() {
  static const fs::path dir = [] {
    fs::path d = scratch().root / "pack";
    generate_pack(d);
    return d;
  }();
  return dir;
}

fs::path fresh_dir(const std::string& name) {
  fs::path d = scratch().root / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

fs::path copy_of_pack(const std::string& name) {
  const fs::path d = fresh_dir(name);
  fs::copy(generated_pack(), d, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  return d;
}

Image read_picture(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  auto img = decode_png(bytes);
  EXPECT_TRUE(img.has_value()) << file;
  return img.value_or(Image(1, 1));
}

void write_picture(const fs::path& file, const Image& img) {
  write_file(file, encode_png(img));
}

std::vector<std::string> lines(const std::vector<Shortfall>& shortfalls) {
  std::vector<std::string> out;
  for (const auto& s : shortfalls) out.push_back(s.file + ": " + s.rule);
  return out;
}

}  // namespace casebook::assets::testing
