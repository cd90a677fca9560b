// Which pack files a web page fetches together, and in what order: what each screen draws when
// it opens ahead of what it may draw later, in the order play reaches them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace casebook::assets {

struct PlanLine {
  std::string group;  // a load group of app/load_groups.h
  std::string file;   // a file of the pack folder
  // A PNG's size and whether its header says every pixel is opaque, which the game needs
  // when it makes a sprite of the picture, before its group has come; 0 x 0 for other files.
  int width = 0, height = 0;
  bool opaque = false;
};

// A file of the pack folder the page leaves out, and why.
struct PlanRefusal {
  std::string file;  // its name as safe text
  std::string why;
};

// Every file of `dir` (dot files and folders aside) with its group, groups in load order,
// files in the manifest's order. The groups: the title's; case select's without the cards
// after case 1's; case 2's card, which the first next press brings in; what every case's
// search draws; case 1's search; what every case draws after its search; case 1's; the other
// cards in order; then each other case's search and its later files. A file the manifest does not
// name (another pack's particle texture, say) goes with the files every case shares. A file is left
// out, with the reason in `refused`, when the game would refuse it (a link out of the folder, not a
// regular file, over its kind's size cap: the game's own reasons) or when its name is one the
// page's build cannot carry (not UTF-8, a control character, a ';').
std::vector<PlanLine> load_plan(const std::filesystem::path& dir,
                                std::vector<PlanRefusal>* refused = nullptr);

// Why the page's build cannot carry a file named `name`, or empty when it can.
std::string name_refusal(std::string_view name);

}  // namespace casebook::assets
