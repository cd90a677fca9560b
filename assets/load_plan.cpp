#include "assets/load_plan.h"

#include <unistd.h>

#include <algorithm>
#include <map>

#include "app/load_groups.h"
#include "assets/manifest.h"
#include "cases/case_content.h"
#include "engine/pack/image_decode.h"
#include "engine/pack/pack_file.h"
#include "engine/pack/particle_definition.h"
#include "engine/pack/safe_text.h"
#include "menus/menu_content.h"

namespace casebook::assets {
namespace {

// How many cases load each file.
std::map<std::string, int> cases_loading() {
  std::map<std::string, int> count;
  for (int n = 1; n <= kCaseCount; ++n)
    for (const std::string& file : case_files(n)) ++count[file];
  return count;
}

// Case select's card number of a file, or 0 when it is not a card.
int card_number(const std::string& file) {
  for (int k = 1; k <= kCaseCount; ++k)
    if (file == case_select::case_card(k)) return k;
  return 0;
}

// Ranks of the groups in load order: the way to case 1's search, then what those screens may
// draw later, then the other cards, then each other case's search and later files.
enum Rank {
  kTitleRank,
  kSelectRank,
  kSecondCardRank,
  kCasesRank,
  kCaseOneRank,
  kCasesLaterRank,
  kCaseOneLaterRank,
  kThirdCardRank,                                    // cards 3 to 20 from here
  kSecondCaseRank = kThirdCardRank + kCaseCount - 2  // cases 2 to 20 from here, two ranks each
};

// The group of a manifest entry, and its rank in load order. A case's file that another case
// loads too (case 20 borrows case 15's board) goes with the files every case shares: a case's
// screen is entered once its own groups and the shared ones are in.
std::pair<int, std::string> group_of(const Entry* e, const std::map<std::string, int>& loading) {
  namespace g = load_groups;
  if (e && e->screen == Screen::title) return {kTitleRank, g::kTitle};
  if (e && e->screen == Screen::case_select) {
    const int card = card_number(e->file);
    if (card <= 1) return {kSelectRank, g::kSelect};
    return {card == 2 ? kSecondCardRank : kThirdCardRank + card - 3, g::of_card(card)};
  }
  const bool later = e && drawn_after_search(e->role);
  const auto it = e ? loading.find(e->file) : loading.end();
  const bool shared = it != loading.end() && it->second > 1;
  if (e && e->case_number > 0 && !shared) {
    const int n = e->case_number;
    const int search = n == 1 ? kCaseOneRank : kSecondCaseRank + 2 * (n - 2);
    const int after = n == 1 ? kCaseOneLaterRank : search + 1;
    return later ? std::pair{after, g::of_case_later(n)} : std::pair{search, g::of_case(n)};
  }
  return later ? std::pair<int, std::string>{kCasesLaterRank, g::kCasesLater}
               : std::pair<int, std::string>{kCasesRank, g::kCases};
}

// The size cap the game reads a file with: its kind's, or for a file the game does not name
// (read, if at all, as a particle texture) a picture's.
std::size_t read_cap(const Entry* e) {
  if (!e) return engine::kMaxImageFileBytes;
  switch (e->kind) {
    case Kind::picture:
    case Kind::notice:
      return engine::kMaxImageFileBytes;
    case Kind::sound:
      return engine::kMaxEffectFileBytes;
    case Kind::music:
      return engine::kMaxMusicFileBytes;
    case Kind::font:
      return engine::kMaxFontFileBytes;
    case Kind::particles:
      return engine::kMaxParticleFileBytes;
  }
  return engine::kMaxImageFileBytes;
}

// The size and opacity a PNG's header gives, when the file is one.
void picture_header(const std::filesystem::path& dir, const std::string& name, PlanLine& line) {
  std::vector<std::uint8_t> bytes;
  int w = 0, h = 0;
  if (engine::read_pack_file(dir.string(), name, engine::kMaxImageFileBytes, bytes) &&
      engine::png_size(bytes.data(), bytes.size(), w, h)) {
    line.width = w;
    line.height = h;
    line.opaque = engine::png_opaque(bytes.data(), bytes.size());
  }
}

}  // namespace

std::string name_refusal(std::string_view name) {
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t n = engine::utf8_length(name.substr(i));
    if (n == 0) return "a name that is not UTF-8";
    const auto c = static_cast<unsigned char>(name[i]);
    const bool c1 = n == 2 && c == 0xc2 && static_cast<unsigned char>(name[i + 1]) < 0xa0;
    if (c < 0x20 || c == 0x7f || c1) return "a name with a control character";
    if (c == ';') return "a name with a ';', which the page's build cannot carry";
    i += n;
  }
  return {};
}

std::vector<PlanLine> load_plan(const std::filesystem::path& dir,
                                std::vector<PlanRefusal>* refused) {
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
    std::error_code ec;
    if (name.empty() || name[0] == '.' || item.is_directory(ec)) continue;
    const Entry* e = find_entry(name);
    std::string why = name_refusal(name);
    if (why.empty()) {
      const int fd = engine::open_pack_file(dir.string(), name, read_cap(e), &why);
      if (fd >= 0) ::close(fd);
    }
    if (!why.empty()) {
      if (refused) refused->push_back({engine::safe_text(name), why});
      continue;
    }
    auto [rank, group] = group_of(e, loading);
    PlanLine line{group, name};
    if (!e || e->kind == Kind::picture) picture_header(dir, name, line);
    ranked.push_back({rank, e ? order[name] : order.size(), std::move(line)});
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
