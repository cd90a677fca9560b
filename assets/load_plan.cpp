#include "assets/load_plan.h"

#include <algorithm>
#include <map>

#include "app/load_groups.h"
#include "assets/manifest.h"
#include "cases/case_content.h"

namespace casebook::assets {
namespace {

// How many cases load each file.
std::map<std::string, int> cases_loading() {
  std::map<std::string, int> count;
  for (int n = 1; n <= kCaseCount; ++n)
    for (const std::string& file : case_files(n)) ++count[file];
  return count;
}

// The group of a manifest entry, and its rank in load order. A case's file that another case
// loads too (case 20 borrows case 15's board) goes with the files every case shares: a case's
// screen is entered once its own group and the shared one are in.
std::pair<int, std::string> group_of(const Entry* e, const std::map<std::string, int>& loading) {
  if (e && e->screen == Screen::title) return {0, load_groups::kTitle};
  if (e && e->screen == Screen::case_select) return {1, load_groups::kSelect};
  const auto it = e ? loading.find(e->file) : loading.end();
  const bool shared = it != loading.end() && it->second > 1;
  if (e && e->case_number > 0 && !shared)
    return {2 + e->case_number, load_groups::of_case(e->case_number)};
  return {2, load_groups::kCases};
}

}  // namespace

std::vector<PlanLine> load_plan(const std::filesystem::path& dir) {
  std::map<std::string, std::size_t> order;
  for (std::size_t i = 0; i < manifest().size(); ++i) order[manifest()[i].file] = i;
  struct Ranked {
    int group_rank;
    std::size_t file_rank;
    PlanLine line;
  };
  std::vector<Ranked> ranked;
  const std::map<std::string, int> loading = cases_loading();
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    const std::string name = item.path().filename().string();
    if (name.empty() || name[0] == '.' || !item.is_regular_file()) continue;
    const Entry* e = find_entry(name);
    auto [rank, group] = group_of(e, loading);
    ranked.push_back({rank, e ? order[name] : order.size(), {group, name}});
  }
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return std::tie(a.group_rank, a.file_rank, a.line.file) <
           std::tie(b.group_rank, b.file_rank, b.line.file);
  });
  std::vector<PlanLine> plan;
  for (auto& r : ranked) plan.push_back(std::move(r.line));
  return plan;
}

}  // namespace casebook::assets
