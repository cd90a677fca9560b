// Which pack files a web page fetches together, and in what order: the title's, the case
// select screen's, the files every case shares, then each case's own.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace casebook::assets {

struct PlanLine {
  std::string group;  // a load group of app/load_groups.h
  std::string file;   // a file of the pack folder
};

// A file of the pack folder the page leaves out, and why.
struct PlanRefusal {
  std::string file;  // its name as safe text
  std::string why;
};

// Every file of `dir` (dot files and folders aside) with its group, groups in load order,
// files in the manifest's order. A file the manifest does not name (another pack's particle
// texture, say) goes with the files every case shares. A file is left out, with the reason in
// `refused`, when the game would refuse it (a link out of the folder, not a regular file,
// over its kind's size cap: the game's own reasons) or when its name is one the page's build
// cannot carry (not UTF-8, a control character, a ';').
std::vector<PlanLine> load_plan(const std::filesystem::path& dir,
                                std::vector<PlanRefusal>* refused = nullptr);

// Why the page's build cannot carry a file named `name`, or empty when it can.
std::string name_refusal(std::string_view name);

}  // namespace casebook::assets
