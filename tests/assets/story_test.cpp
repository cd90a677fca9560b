// Each case's story agrees with what the game shows with it: the match kind of the game's own
// table, the scan's sample and the suspects' records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "assets/art.h"
#include "assets/generate.h"
#include "assets/pack_drawn.h"
#include "cases/case_content.h"

namespace casebook::assets {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool holds(const std::string& line, const std::string& word) {
  return lower(line).find(lower(word)) != std::string::npos;
}

TEST(Stories, EachNamesItsMatchKindAndNothingThePicturesBelie) {
  int matched = 0;
  for (int n = 1; n <= kCaseCount; ++n) {
    const CaseContent& c = case_content(n);
    const Story& s = case_art(n).story;
    if (c.match_type.empty()) {
      // The photo and jigsaw cases show their evidence instead of a match.
      EXPECT_TRUE(c.photo || c.jigsaw) << "case " << n;
      continue;
    }
    const MatchArt* m = match_art(c.match_type);
    ASSERT_NE(m, nullptr) << "case " << n << ": no art for " << c.match_type;
    ++matched;
    EXPECT_TRUE(std::any_of(m->told.begin(), m->told.end(),
                            [&](const std::string& w) { return holds(s.evidence_line, w); }))
        << "case " << n << ": \"" << s.evidence_line << "\" names no " << m->sample;
    const std::string record = std::string("Their ") + m->sample;
    for (const std::string& line : {std::string(s.evidence_line), std::string(s.culprit_line),
                                    std::string(s.alibi_line), record}) {
      for (const std::string& word : m->belied) {
        EXPECT_FALSE(holds(line, word)) << "case " << n << ": \"" << line << "\" says " << word
                                        << ", which " << m->file << " shows otherwise";
      }
    }
  }
  EXPECT_EQ(matched, 17);
}

TEST(Stories, TheScanShowsTheSampleItsMatchNames) {
  const Tools tools = default_tools();
  Painters painters(tools.font, tools.emoji);
  for (int n = 1; n <= kCaseCount; ++n) {
    const CaseContent& c = case_content(n);
    const MatchArt* m = match_art(c.match_type);
    if (!m) continue;
    std::vector<std::string> drawn;
    painters.emoji.log = &drawn;
    drawn_picture(*find_entry(c.scan_panel), painters);
    painters.emoji.log = nullptr;
    auto drew = [&](const std::string& e) {
      return std::find(drawn.begin(), drawn.end(), e) != drawn.end();
    };
    if (m->kind == SampleKind::emoji) {
      EXPECT_TRUE(drew(m->emoji)) << c.scan_panel;
    }
    // A photo to match shows the culprit, the suspect it will be matched against.
    if (m->kind == SampleKind::portrait) {
      EXPECT_TRUE(drew(case_art(n).criminal.emoji)) << c.scan_panel;
      EXPECT_FALSE(drew(case_art(n).suspect.emoji)) << c.scan_panel;
    }
  }
  // The shoes the stories name: case 12's boot prints and case 18's trainer.
  EXPECT_STREQ(match_art(case_content(12).match_type)->emoji, "🥾");
  EXPECT_STREQ(match_art(case_content(18).match_type)->emoji, case_art(18).evidence.emoji);
}

}  // namespace
}  // namespace casebook::assets
