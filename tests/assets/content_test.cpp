// The case content tables: the naming rule, its exceptions, and which files a case loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "cases/case_content.h"

namespace casebook {
namespace {

// These tests pin the case content tables by looking up cases by number and comparing file names,
// settings and points with expected values. Some checks spot-test single entries, while others
// walk all the cases and gather the numbers that share a property, so an unexpected case fails as
// surely as a missing one. Files are checked both as the pictures a case's row names and as the
// full list the case loads. The tests only read the tables and do not depend on one another's
// order.
bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(CaseContent, NamesFollowTheRuleWithItsExceptions) {
  // A pointer to member lets one loop compare different string fields, with the field chosen by
  // each row.
  struct Row {
    int number;
    std::string CaseContent::*field;
    const char* expected;
  };
  // The rows mix regular names with exceptions that must survive edits: case 13's evidence has a
  // double hyphen, case 20 uses case 15's scan panel, and case 9 has an empty name for its scan
  // panel.
  const Row rows[] = {
      {1, &CaseContent::bg, "level-1-bg.png"},
      {12, &CaseContent::bg, "level-12-bg.png"},
      {13, &CaseContent::evidence, "level-13--evidence.png"},
      {13, &CaseContent::evidence_icon, "level-13-panel-evidence.png"},
      {13, &CaseContent::evidence_panel, "level-13-evidence-panel.png"},
      {1, &CaseContent::criminal_match_panel, "level-1-criminal-match-evidence-panel.png"},
      {11, &CaseContent::criminal_match_panel, "level-11-criminal.png"},
      {12, &CaseContent::suspect_match_panel, "level-12-suspect.png"},
      {14, &CaseContent::criminal_match_panel, "level-14-criminal.png"},
      {13, &CaseContent::suspect_match_panel, "level-13-suspect-match-evidence-panel.png"},
      {20, &CaseContent::scan_panel, "level-15-evidence-scan-panel.png"},
      {9, &CaseContent::scan_panel, ""},
      {16, &CaseContent::match_type, "find-the-mobile-number-details.png"},
      {20, &CaseContent::officer, "female-officer.png"},
      {15, &CaseContent::officer, "male-officer.png"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(case_content(r.number).*r.field, r.expected) << "case " << r.number;
  }
  // Indices start at 0 while file names count from 1, so icon 2 is obb-3. Case 3 mixes both
  // styles: its first icon has a panel picture of its own, and its second reuses the item's
  // picture.
  EXPECT_EQ(case_content(1).clue_icons[2], "level-1-panel-obb-3.png");
  EXPECT_EQ(case_content(3).clue_icons[0], "level-3-panel-obb-1.png");
  EXPECT_EQ(case_content(3).clue_icons[1], "level-3-obb-2.png");
  EXPECT_EQ(case_content(9).clue_icons[3], "level-9-obb-4.png");
  // Cases 15 and 20 must have a jigsaw and case 9 a photo part, because they are dereferenced here
  // without a check.
  EXPECT_EQ(case_content(15).jigsaw->parts[4], "part-5.png");
  EXPECT_EQ(case_content(20).jigsaw->parts[0], "evidence-part-1.png");
  EXPECT_EQ(case_content(9).photo->photos[4], "photo-5.png");
}

TEST(CaseContent, EveryRowFileOfACaseCarriesItsOwnNumber) {
  // Only officers, match types and the special cases' props are shared between cases.
  const std::set<std::string> shared{"male-officer.png",
                                     "female-officer.png",
                                     "camera.png",
                                     "view-all-photos.png",
                                     "joint-the-evidence-parts.png",
                                     "full-evidence.png",
                                     "level-15-evidence-scan-panel.png"};
  for (int n = 1; n <= kCaseCount; ++n) {
    // The closing hyphen matters: for case 1, "level-1-" does not match "level-12-bg.png", which a
    // prefix without it would let through.
    const std::string prefix = "level-" + std::to_string(n) + "-";
    for (const std::string& file : case_row_pictures(n)) {
      const bool own = file.rfind(prefix, 0) == 0;
      // Numbered families such as photo-1.png to photo-5.png are accepted by prefix, single props
      // by exact name. A file with another case's number fails unless it is listed, as case 15's
      // scan panel is because case 20 uses it.
      const bool special = shared.count(file) > 0 || file.rfind("match-", 0) == 0 ||
                           file.rfind("find-", 0) == 0 || file.rfind("photo-", 0) == 0 ||
                           file.rfind("part-", 0) == 0 || file.rfind("evidence-part-", 0) == 0;
      EXPECT_TRUE(own || special) << "case " << n << " names " << file;
    }
  }
}

TEST(CaseContent, SettingsSetTheRightCasesApart) {
  // Held as doubles: the hint button's scale is the double product scale x 1.2, and the
  // timings go to the scheduler and actions as they stand.
  std::set<int> fast_tick, big_hint, portrait, quick_jail, silent;
  for (int n = 1; n <= kCaseCount; ++n) {
    const CaseSettings& s = case_content(n).settings;
    // Exact comparison works because the settings are doubles. 1.2 and 0.2 have no exact binary
    // form, so values held as float would not equal these literals and their sets would come out
    // empty.
    if (s.tick_pace == 0.5) fast_tick.insert(n);
    if (s.hint_button_factor == 1.2) big_hint.insert(n);
    if (s.portrait_at_arrest) portrait.insert(n);
    if (s.jail_slide == 0.2) quick_jail.insert(n);
    // The flag is inverted here: the set gathers the cases without arrest sounds.
    if (!s.arrest_sounds) silent.insert(n);
  }
  EXPECT_EQ(fast_tick, (std::set<int>{16, 17}));
  EXPECT_EQ(big_hint, (std::set<int>{16, 17, 18, 19, 20}));
  EXPECT_EQ(portrait, (std::set<int>{4, 5, 10, 18, 19}));
  EXPECT_EQ(quick_jail, (std::set<int>{10, 16, 19}));
  EXPECT_EQ(silent, (std::set<int>{8}));
}

TEST(CaseContent, FilesLoadedFollowTheCaseKind) {
  EXPECT_FALSE(has(case_files(8), "jailsound.mp3"));
  EXPECT_FALSE(has(case_files(8), "policeavechhe.mp3"));
  EXPECT_TRUE(has(case_files(1), "policeavechhe.mp3"));
  EXPECT_TRUE(has(case_files(1), "magnifying-glass.png"));
  for (int n : {9, 15, 20}) EXPECT_FALSE(has(case_files(n), "magnifying-glass.png")) << n;
  // Cases 15 and 20 both have a jigsaw, yet only case 20 loads this picture, so having a jigsaw
  // cannot be what decides it.
  EXPECT_FALSE(has(case_files(15), "match-found.png"));
  EXPECT_TRUE(has(case_files(20), "match-found.png"));
  EXPECT_TRUE(has(case_files(9), "match-found.png"));
  EXPECT_TRUE(has(case_files(15), "click 2.mp3"));
  EXPECT_FALSE(has(case_files(1), "click 2.mp3"));
  EXPECT_TRUE(has(case_files(9), "camera.png"));
  // Each file once, also where a row names one file twice (case 2's bar icons are its items).
  for (int n = 1; n <= kCaseCount; ++n) {
    const auto files = case_files(n);
    // A set drops duplicates, so the two sizes agree only when no name occurs twice in the list.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size()) << n;
  }
}

TEST(CaseContent, OnlyCasesOneToTwentyExist) {
  // Both neighbours of the valid range must throw, so a number outside 1..20 is never silently
  // mapped to some case.
  EXPECT_THROW(case_content(0), std::out_of_range);
  EXPECT_THROW(case_content(21), std::out_of_range);
  EXPECT_EQ(case_content(20).number, 20);
  // The two points of case 2 differ by 2 in x, 624 against 626, so neither can be derived from the
  // other.
  EXPECT_EQ(case_content(2).badge_point, (engine::Point{624, 424}));
  EXPECT_EQ(case_content(2).evidence_point, (engine::Point{626, 424}));
}

}  // namespace
}  // namespace casebook
