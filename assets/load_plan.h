// Which pack files a web page fetches together, and in what order: the title's, the case
// select screen's, the files every case shares, then each case's own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace casebook::assets {

struct PlanLine {
  std::string group;  // a load group of app/load_groups.h
  std::string file;   // a file of the pack folder
};

// Every regular file of `dir` (dot files aside) with its group, groups in load order, files
// in the manifest's order. A file the manifest does not name (another pack's particle
// texture, say) goes with the files every case shares.
std::vector<PlanLine> load_plan(const std::filesystem::path& dir);

}  // namespace casebook::assets
