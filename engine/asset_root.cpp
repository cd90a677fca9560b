#include "engine/asset_root.h"

#include "engine/audio.h"

namespace engine {
namespace {
std::string& root() {
  // The build's default pack folder, defined for the core by the root CMakeLists.txt.
  static std::string r = CASEBOOK_DEFAULT_ASSET_DIR;
  return r;
}
}  // namespace

void set_asset_root(std::string folder) {
  root() = std::move(folder);
  forget_sound_checks();  // they were of another folder's files
}
const std::string& asset_root() {
  return root();
}

std::string asset_path(std::string_view file) {
  if (file.empty() || file.front() == '/') return {};
  std::size_t start = 0;
  while (start <= file.size()) {
    std::size_t end = file.find('/', start);
    if (end == std::string_view::npos) end = file.size();
    if (file.substr(start, end - start) == "..") return {};
    start = end + 1;
  }
  std::string path = root();
  if (!path.empty() && path.back() != '/') path += '/';
  path += file;
  return path;
}

}  // namespace engine
