// Every standard case played through the sim from its own card: the files and positions of
// its row, its countdown's pace, its hint area, both endings with its arrest settings, and
// the two rules every case keeps (a lost case stays lost, one pick per case).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "cases/case_content.h"
#include "tests/cases/case_play.h"

namespace casetest {
namespace {

using simtest::effects;
using simtest::logs;
using simtest::node;

// What one case's row asks for, written out as the game's tables give it.
struct StandardCase {
  int n;
  double tick;           // seconds between countdown calls
  double hint_factor;    // extra scale of the hint button's touch area
  bool portrait;         // the criminal's portrait replaces the match panel at the arrest
  double jail;           // seconds the jail takes to drop
  bool arrest_sounds;    // the jail sound and the siren follow the arrest tap
  bool portrait_panels;  // the match panels are the suspects' cards from the start
  const char* officer;
  const char* match_type;
};

void PrintTo(const StandardCase& c, std::ostream* os) {
  *os << "case " << c.n;
}

constexpr const char* kMale = "male-officer.png";
constexpr const char* kFemale = "female-officer.png";

const StandardCase kCases[] = {
    {1, 1, 1, false, 0.3, true, false, kMale, "match-pawprint.png"},
    {2, 1, 1, false, 0.3, true, false, kMale, "match-fingerprint.png"},
    {3, 1, 1, false, 0.3, true, false, kFemale, "match-handwriting.png"},
    {4, 1, 1, true, 0.3, true, false, kFemale, "match-company-details.png"},
    {5, 1, 1, true, 0.3, true, false, kMale, "match-company-logo.png"},
    {6, 1, 1, false, 0.3, true, false, kFemale, "match-fingerprint.png"},
    {7, 1, 1, false, 0.3, true, false, kFemale, "match-button.png"},
    {8, 1, 1, false, 0.3, false, false, kFemale, "match-gun-bullet.png"},
    {10, 1, 1, true, 0.2, true, false, kFemale, "match-hair-dna.png"},
    {11, 1, 1, false, 0.3, true, true, kFemale, "match-cloth-part.png"},
    {12, 1, 1, false, 0.3, true, true, kFemale, "match-shoe-print.png"},
    {13, 1, 1, false, 0.3, true, false, kMale, "match-contact-lance.png"},
    {14, 1, 1, false, 0.3, true, true, kFemale, "match-photo.png"},
    {16, 0.5, 1.2, false, 0.2, true, false, kMale, "find-the-mobile-number-details.png"},
    {17, 0.5, 1.2, false, 0.3, true, false, kFemale, "match-bracelet-stone.png"},
    {18, 1, 1.2, true, 0.3, true, false, kMale, "match-shoelace.png"},
    {19, 1, 1.2, true, 0.2, true, false, kFemale, "match-Dental-report.png"},
};

std::string test_name(const ::testing::TestParamInfo<StandardCase>& info) {
  return "case_" + std::to_string(info.param.n);
}

// "level-N-<suffix>".
std::string file(int n, const std::string& suffix) {
  return "level-" + std::to_string(n) + "-" + suffix;
}

// Case n's progress flag in a dump.
int flag(const json& dump, int n) {
  return dump.at("flags").at(n - 1).get<int>();
}

// Spot of a design point of the content tables.
Spot spot(engine::Point p) {
  return {p.x, p.y};
}

::testing::AssertionResult shows(const json& dump, std::string_view name,
                                 const std::string& image) {
  const std::string actual = node(dump, name).at("image");
  if (actual == image) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << " shows " << actual << ", not " << image;
}

// Whether a point lies on the level button once it stands in place (taps there leave).
bool on_level_button(const json& layout, Spot p) {
  const auto& box = node(layout, "level_button").at("box");
  const double half_w = (box[2].get<double>() - box[0].get<double>()) / 2;
  const double half_h = (box[3].get<double>() - box[1].get<double>()) / 2;
  return std::abs(p.x - kLevelButton.x) <= half_w && std::abs(p.y - kLevelButton.y) <= half_h;
}

class StandardCasePlay : public ::testing::TestWithParam<StandardCase> {};

// The card opens the case with its own room, items, bar icons and suspect files in place.
TEST_P(StandardCasePlay, OpensFromItsCardWithItsFilesAndPositions) {
  const StandardCase& c = GetParam();
  const casebook::CaseContent& row = casebook::case_content(c.n);
  const json& open = opening_dump(c.n);
  EXPECT_EQ(open.at("scene"), "level_" + std::to_string(c.n));

  EXPECT_TRUE(shows(open, "bg_sprite", file(c.n, "bg.png")));
  EXPECT_TRUE(at_spot(open, "bg_sprite", kCentre));
  for (int k = 1; k <= 4; ++k) {
    const std::string clue = "clue_sprite_" + std::to_string(k);
    EXPECT_TRUE(shows(open, clue, file(c.n, "obb-" + std::to_string(k) + ".png")));
    EXPECT_TRUE(at_spot(open, clue, spot(row.clue_points[k - 1])));
    EXPECT_TRUE(shows(open, "clue_icon_" + std::to_string(k), row.clue_icons[k - 1]));
  }
  EXPECT_TRUE(shows(open, "evidence_sprite",
                    c.n == 13 ? "level-13--evidence.png" : file(c.n, "evidence.png")));
  EXPECT_TRUE(at_spot(open, "evidence_sprite", spot(row.evidence_point)));
  EXPECT_TRUE(at_spot(open, "new_evidence_badge", spot(row.badge_point)));
  EXPECT_TRUE(shows(open, "evidence_icon", file(c.n, "panel-evidence.png")));
  EXPECT_TRUE(shows(open, "evidence_panel", file(c.n, "evidence-panel.png")));
  EXPECT_TRUE(shows(open, "criminal_card", file(c.n, "criminal.png")));
  EXPECT_TRUE(shows(open, "suspect_card", file(c.n, "suspect.png")));
  EXPECT_TRUE(
      shows(open, "criminal_match_panel",
            file(c.n, c.portrait_panels ? "criminal.png" : "criminal-match-evidence-panel.png")));
  EXPECT_TRUE(
      shows(open, "suspect_match_panel",
            file(c.n, c.portrait_panels ? "suspect.png" : "suspect-match-evidence-panel.png")));
  EXPECT_TRUE(shows(open, "scan_panel", file(c.n, "evidence-scan-panel.png")));
  EXPECT_TRUE(shows(open, "officer_sprite", c.officer));
  EXPECT_TRUE(shows(open, "match_type_sprite", c.match_type));
  EXPECT_TRUE(at_spot(open, "match_type_sprite", {512, 1500}));
  EXPECT_EQ(node(open, "match_type_sprite").at("z"), 1);
}

// Files named in the content tables are written out above; these are the odd ones.
TEST(StandardCaseFiles, CaseTwoBadgeSitsTwoUnitsLeftOfItsEvidence) {
  const json& open = opening_dump(2);
  EXPECT_TRUE(at_spot(open, "evidence_sprite", {626, 424}));
  EXPECT_TRUE(at_spot(open, "new_evidence_badge", {624, 424}));
}

// The countdown runs at the case's pace down to its time-out, which writes flag 1 over an
// earlier 2; after it, taps on the items, the hint and the suspects' places do nothing.
TEST_P(StandardCasePlay, CountdownRunsAtItsPaceAndALostCaseStaysLost) {
  const StandardCase& c = GetParam();
  const double one_minute_left = 60 * c.tick;
  const double time_out = 121 * c.tick;
  const json& layout = opening_dump(c.n);
  Script s;
  s.line("flag " + std::to_string(c.n) + " 2").open_case(c.n);
  s.until(one_minute_left).dump("one minute").until(time_out - 1.0 / 60).dump("before");
  s.until(time_out).dump("out").wait(0.5).flush();
  for (int item = 0; item < 5; ++item) {
    const Spot at = item_spot(layout, item);
    if (!on_level_button(layout, at)) s.tap(at);
    s.wait(1);
  }
  s.wait(5).tap(kHintButton).tap(kCentre).wait(1).tap(kLeftCard).tap(kRightCard);
  s.wait(12).tap(kArrest).wait(4).dump("later");
  const Play p = play(s);

  EXPECT_EQ(node(p.at("one minute"), "timer_label").at("text"), "01:00");
  EXPECT_TRUE(logs(p.at("before")).empty());
  const json& out = p.at("out");
  EXPECT_EQ(logs(out), std::vector<std::string>{"game over"});
  EXPECT_TRUE(at_spot(out, "failed_banner", kCentre));
  EXPECT_TRUE(at_spot(out, "level_button", kLevelButton));
  EXPECT_EQ(flag(out, c.n), 1);

  const json& later = p.at("later");
  EXPECT_TRUE(effects(later).empty());
  EXPECT_EQ(count_named(later, "found_effect"), 0);
  EXPECT_EQ(node(later, "hint_label").at("text"), "2");
  EXPECT_TRUE(at_spot(later, "failed_banner", kCentre));
  for (const char* never : {"criminal_card", "suspect_card", "solved_banner", "arrest_button"})
    EXPECT_TRUE(off_screen(later, never));
  EXPECT_EQ(flag(later, c.n), 1);
}

// A touch inside the hint button's box enlarged 1.2 times about its centre, but outside the
// plain box, spends a hint exactly where the row enlarges the button.
TEST_P(StandardCasePlay, HintAreaTakesTheEnlargedBoxWhereTheRowSaysSo) {
  const StandardCase& c = GetParam();
  const json& button = node(opening_dump(c.n), "hint_button");
  const double plain_half =
      (button.at("box")[2].get<double>() - button.at("box")[0].get<double>()) / c.hint_factor / 2;
  EXPECT_FALSE(button.at("visible").get<bool>());
  EXPECT_NEAR(button.at("scale")[0].get<double>(), c.hint_factor, 1e-4);
  Script s;
  s.open_case(c.n).until(1).flush().tap({980 - plain_half * 1.1, 37}).dump("touch");
  const Play p = play(s);
  const bool spent = c.hint_factor > 1;
  EXPECT_EQ(node(p.at("touch"), "hint_label").at("text"), spent ? "1" : "2");
  EXPECT_EQ(plays(p.at("touch"), "Change_Sound.mp3"), spent ? 1 : 0);
}

// The criminal's path: scan, stamp, arrest with the row's portrait, jail pace and sounds,
// the solved banner 3 s on, flag 2, and the next case's card opens.
TEST_P(StandardCasePlay, SolvedFromItsCardOpensTheNextCase) {
  const StandardCase& c = GetParam();
  Script s;
  s.open_case(c.n);
  reach_choice(s, opening_dump(c.n));
  const double t = s.now();
  s.tap(kLeftCard).until(t + 10.3).dump("verdict").flush().tap(kArrest).dump("arrest");
  const double a = s.now();
  s.until(a + 0.2).dump("0.2").until(a + 0.3).dump("0.3");
  s.until(a + 3 - 1.0 / 60).dump("2.98").until(a + 3).dump("solved");
  s.tap(kLevelButton).wait(0.1);
  for (int page = 0; page < c.n; ++page) s.line("tap 950 384");
  s.flush().tap(kCentre).wait(0.1).dump("next case");
  const Play p = play(s);

  EXPECT_TRUE(at_spot(p.at("verdict"), "match_found_stamp", kStamp));
  EXPECT_TRUE(at_spot(p.at("verdict"), "arrest_button", kArrest));
  const json& arrest = p.at("arrest");
  const std::vector<std::string> sounds =
      c.arrest_sounds ? std::vector<std::string>{"touch.mp3", "jailsound.mp3", "policeavechhe.mp3"}
                      : std::vector<std::string>{"touch.mp3"};
  EXPECT_EQ(effects(arrest), sounds);
  if (c.n != 16) {
    // The jail drops over the criminal match panel, which shows the portrait where asked.
    EXPECT_TRUE(at_spot(arrest, "criminal_match_panel", kLeftCard));
    EXPECT_TRUE(
        shows(arrest, "criminal_match_panel",
              file(c.n, c.portrait || c.portrait_panels ? "criminal.png"
                                                        : "criminal-match-evidence-panel.png")));
    EXPECT_EQ(node(arrest, "criminal_match_panel").at("z"), 0);
  }
  EXPECT_EQ(at_spot(p.at("0.2"), "jail_sprite", kLeftCard), c.jail < 0.25);
  EXPECT_TRUE(at_spot(p.at("0.3"), "jail_sprite", kLeftCard));
  EXPECT_TRUE(at_spot(p.at("0.3"), "officer_sprite", kRightCard));
  EXPECT_TRUE(off_screen(p.at("2.98"), "solved_banner"));
  EXPECT_EQ(flag(p.at("2.98"), c.n), 1);

  const json& solved = p.at("solved");
  EXPECT_TRUE(at_spot(solved, "solved_banner", kCentre));
  EXPECT_TRUE(at_spot(solved, "level_button", kLevelButton));
  for (const char* gone : {"officer_sprite", "jail_sprite", "criminal_match_panel"})
    EXPECT_TRUE(at_spot(solved, gone, kPark));
  EXPECT_EQ(flag(solved, c.n), 2);
  EXPECT_EQ(p.at("next case").at("scene"), "level_" + std::to_string(c.n + 1));
}

// The innocent's path ends in the failed banner 12 s after the tap and leaves the flag as an
// earlier visit left it; the criminal's card, tapped in the same moment, counts for nothing.
TEST_P(StandardCasePlay, LostByTheInnocentPickFlagUnchanged) {
  const StandardCase& c = GetParam();
  Script s;
  s.line("flag " + std::to_string(c.n) + " 2").open_case(c.n);
  reach_choice(s, opening_dump(c.n));
  const double t = s.now();
  s.flush().tap(kRightCard).tap(kLeftCard).dump("taps");
  s.until(t + 10.3).dump("10.3").until(t + 12 - 1.0 / 60).dump("11.98");
  s.until(t + 12).dump("12").until(t + 20).dump("20");
  const Play p = play(s);

  EXPECT_EQ(effects(p.at("taps")), std::vector<std::string>{"touch.mp3"});
  EXPECT_TRUE(at_spot(p.at("10.3"), "no_match_stamp", kStamp));
  EXPECT_TRUE(off_screen(p.at("10.3"), "match_found_stamp"));
  EXPECT_TRUE(off_screen(p.at("11.98"), "failed_banner"));
  const json& lost = p.at("12");
  EXPECT_TRUE(at_spot(lost, "failed_banner", kCentre));
  EXPECT_TRUE(at_spot(lost, "level_button", kLevelButton));
  EXPECT_TRUE(off_screen(p.at("20"), "arrest_button"));
  EXPECT_TRUE(off_screen(p.at("20"), "solved_banner"));
  EXPECT_EQ(flag(p.at("20"), c.n), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardCasePlay, ::testing::ValuesIn(kCases), test_name);

}  // namespace
}  // namespace casetest
