// Writes the fuzzers' seed corpora from a generated pack: its particle definitions (and one
// embedding its texture, gzipped and in base64), its small pictures, its font, and sim
// scripts.
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/embedding.h"

namespace fs = std::filesystem;

namespace {

using embedding::base64;
using embedding::gzip;

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz-seeds PACK_DIR CORPUS_DIR\n");
    return 2;
  }
  const fs::path pack = argv[1], out = argv[2];
  for (const char* dir : {"png", "particles", "script", "font"}) fs::create_directories(out / dir);

  for (const auto& entry : fs::directory_iterator(pack)) {
    const fs::path& p = entry.path();
    if (p.extension() == ".plist")
      fs::copy_file(p, out / "particles" / p.filename(), fs::copy_options::overwrite_existing);
    // Small pictures only: large ones slow every run and add no other code paths.
    if (p.extension() == ".ttf")
      fs::copy_file(p, out / "font" / p.filename(), fs::copy_options::overwrite_existing);
    if (p.extension() == ".png" && entry.file_size() < 16384)
      fs::copy_file(p, out / "png" / p.filename(), fs::copy_options::overwrite_existing);
  }
  // objfind3.plist with its texture embedded in place of the file name.
  std::string plist = read(pack / "objfind3.plist");
  const std::string name_key = "<key>textureFileName</key>";
  const auto at = plist.find(name_key);
  if (at == std::string::npos) {
    std::fprintf(stderr, "fuzz-seeds: objfind3.plist names no texture\n");
    return 1;
  }
  const auto open = plist.find("<string>", at) + 8, close = plist.find("</string>", open);
  const std::string texture = plist.substr(open, close - open);
  plist.replace(open, close - open, "");
  plist.insert(plist.rfind("</dict>"), "<key>textureImageData</key><string>" +
                                           base64(gzip(read(pack / texture))) + "</string>\n");
  write(out / "particles" / "embedded.plist", plist);

  write(out / "script" / "every_command.txt",
        "# a comment\n\ndump\nwait 0.5\ntap 696 323\ndown 10 20\nmove 30.5 -40\nup 1e2 2\n"
        "back\npause\nresume\nsurface 640 480\nflag 3 2\nflag 20 1\nshot out.png\n");
  write(out / "script" / "case_one.txt",
        "wait 0.5\ntap 696 323\nwait 0.1\ntap 512 384\nwait 0.5\ntap 980 37\nwait 1.1\ndump\n");
  return 0;
}
