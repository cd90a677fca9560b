// The content tables of the twenty cases. File names follow the "level-N-..." rule; the
// exceptions to the rule are data in the tables below.
#include "cases/case_content.h"

#include <algorithm>
#include <stdexcept>

namespace casebook {
namespace {

using engine::Point;
using P = Point;

// Short aliases that keep the cells of kIcons readable. build_row() tests only for own, so a
// further IconSource value would be treated as panel until a branch is added there.
constexpr IconSource own = IconSource::own;
constexpr IconSource panel = IconSource::panel;

// Where the items lie in the room: clue_sprite_1..4, evidence_sprite, new_evidence_badge.
struct RoomRow {
  // Not used for lookup: build_row() indexes by n - 1, and this number only lets
  // numbered_in_order() prove at compile time that the row sits in the right place. The other
  // three row types carry it for the same reason.
  int number;
  std::array<Point, 4> clues;
  Point evidence;
  Point badge;
};

// Evidence and badge are separate points, equal in every row but case 2, where the badge sits at x
// 624 and the evidence at 626. Moving a key evidence therefore means editing both columns.
constexpr std::array<RoomRow, kCaseCount> kRooms{{
    {1, {P{467, 93}, P{333, 254}, P{1000, 407}, P{381, 150}}, P{758, 386}, P{758, 386}},
    {2, {P{210, 168}, P{433, 205}, P{158, 100}, P{965, 445}}, P{626, 424}, P{624, 424}},
    {3, {P{861, 326}, P{300, 116}, P{625, 586}, P{452, 589}}, P{169, 445}, P{169, 445}},
    {4, {P{869, 612}, P{37, 276}, P{749, 204}, P{328, 206}}, P{758, 125}, P{758, 125}},
    {5, {P{313, 110}, P{314, 613}, P{26, 443}, P{1001, 155}}, P{471, 188}, P{471, 188}},
    {6, {P{910, 116}, P{108, 650}, P{497, 307}, P{401, 559}}, P{827, 273}, P{827, 273}},
    {7, {P{181, 311}, P{838, 612}, P{979, 612}, P{534, 630}}, P{812, 118}, P{812, 118}},
    {8, {P{933, 122}, P{912, 196}, P{615, 206}, P{884, 336}}, P{976, 303}, P{976, 303}},
    {9, {P{922, 465}, P{192, 276}, P{168, 154}, P{71, 289}}, P{934, 176}, P{934, 176}},
    {10, {P{1001, 255}, P{786, 215}, P{356, 152}, P{401, 634}}, P{923, 531}, P{923, 531}},
    {11, {P{844, 607}, P{825, 112}, P{881, 462}, P{304, 388}}, P{235, 222}, P{235, 222}},
    {12, {P{363, 121}, P{434, 430}, P{173, 354}, P{944, 389}}, P{530, 103}, P{530, 103}},
    {13, {P{915, 540}, P{321, 366}, P{89, 574}, P{902, 330}}, P{420, 160}, P{420, 160}},
    {14, {P{895, 549}, P{491, 338}, P{150, 119}, P{508, 138}}, P{391, 161}, P{391, 161}},
    {15, {P{1000, 224}, P{924, 298}, P{403, 213}, P{840, 575}}, P{823, 248}, P{823, 248}},
    {16, {P{423, 204}, P{991, 233}, P{885, 644}, P{340, 259}}, P{230, 249}, P{230, 249}},
    {17, {P{206, 355}, P{891, 297}, P{403, 630}, P{206, 634}}, P{123, 336}, P{123, 336}},
    {18, {P{903, 230}, P{486, 541}, P{647, 245}, P{512, 367}}, P{359, 220}, P{359, 220}},
    {19, {P{319, 222}, P{906, 183}, P{170, 220}, P{566, 544}}, P{817, 287}, P{817, 287}},
    {20, {P{948, 345}, P{34, 303}, P{1009, 245}, P{566, 175}}, P{909, 146}, P{909, 146}},
}};

// Bar icon sources of clue_icon_1..4 (cases 9, 15 and 20 reuse the room images).
struct IconRow {
  int number;
  std::array<IconSource, 4> icons;
};

// Cell k belongs to clue k + 1. In case 1 the cells own, own, panel, panel make icons 1 and 2
// reuse the room images, while icons 3 and 4 take "level-1-panel-obb-3.png" and
// "level-1-panel-obb-4.png".
constexpr std::array<IconRow, kCaseCount> kIcons{{
    {1, {own, own, panel, panel}},   {2, {own, own, own, own}},       {3, {panel, own, own, panel}},
    {4, {panel, own, own, own}},     {5, {panel, own, panel, panel}}, {6, {own, own, own, panel}},
    {7, {panel, own, panel, panel}}, {8, {own, own, own, own}},       {9, {own, own, own, own}},
    {10, {own, own, own, own}},      {11, {own, panel, panel, own}},  {12, {own, own, own, own}},
    {13, {own, own, own, own}},      {14, {own, panel, own, own}},    {15, {own, own, own, own}},
    {16, {own, own, own, own}},      {17, {own, own, own, own}},      {18, {own, own, own, own}},
    {19, {own, own, own, own}},      {20, {own, own, own, own}},
}};

// Officer and match type of each case; portraits: the match panels load the card images.
struct SuspectRow {
  int number;
  const char* officer;
  // Copied as a complete file name, without the "level-N-" prefix.
  const char* match_type;  // null where the case has no match-type sprite
  // When true, no match panel files are named for the case: build_row() repeats the two card
  // names, and add_once() later keeps each from being listed twice.
  bool portraits;
};

constexpr const char* kMale = shared_files::kMaleOfficer;
constexpr const char* kFemale = shared_files::kFemaleOfficer;

// A null match type is allowed only in a row whose kind in kSettings is neither standard nor
// side_sweep, because build_row() assigns it to a std::string for those two kinds and a null
// pointer there is undefined behaviour. Cases 9, 15 and 20 meet this.
constexpr std::array<SuspectRow, kCaseCount> kSuspects{{
    {1, kMale, "match-pawprint.png", false},
    {2, kMale, "match-fingerprint.png", false},
    {3, kFemale, "match-handwriting.png", false},
    {4, kFemale, "match-company-details.png", false},
    {5, kMale, "match-company-logo.png", false},
    {6, kFemale, "match-fingerprint.png", false},
    {7, kFemale, "match-button.png", false},
    {8, kFemale, "match-gun-bullet.png", false},
    {9, kMale, nullptr, false},
    {10, kFemale, "match-hair-dna.png", false},
    {11, kFemale, "match-cloth-part.png", true},
    {12, kFemale, "match-shoe-print.png", true},
    {13, kMale, "match-contact-lance.png", false},
    {14, kFemale, "match-photo.png", true},
    {15, kMale, nullptr, false},
    {16, kMale, "find-the-mobile-number-details.png", false},
    {17, kFemale, "match-bracelet-stone.png", false},
    {18, kMale, "match-shoelace.png", false},
    {19, kFemale, "match-Dental-report.png", false},
    {20, kFemale, nullptr, false},
}};

// Each case's kind (it picks the scene class that plays the case, see case_scene()) and its
// behaviour settings where they differ from the defaults.
struct SettingsRow {
  int number;
  CaseKind kind = CaseKind::standard;
  CaseSettings settings = {};
};

// Fields left out keep the defaults of SettingsRow and CaseSettings. Designated initializers must
// follow declaration order, so hint_button_factor comes before portrait_at_arrest and jail_slide
// last of the three. A tick_pace of 0.5 with the default countdown of 120 means 120 x 0.5 = 60
// seconds of play.
constexpr std::array<SettingsRow, kCaseCount> kSettings{{
    {.number = 1},
    {.number = 2},
    {.number = 3},
    {.number = 4, .settings = {.portrait_at_arrest = true}},
    {.number = 5, .settings = {.portrait_at_arrest = true}},
    {.number = 6},
    {.number = 7},
    {.number = 8, .settings = {.arrest_sounds = false}},
    {.number = 9, .kind = CaseKind::photo},
    {.number = 10, .settings = {.portrait_at_arrest = true, .jail_slide = 0.2}},
    {.number = 11},
    {.number = 12},
    {.number = 13},
    {.number = 14},
    {.number = 15, .kind = CaseKind::jigsaw_first},
    {.number = 16,
     .kind = CaseKind::side_sweep,
     .settings = {.tick_pace = 0.5, .hint_button_factor = 1.2, .jail_slide = 0.2}},
    {.number = 17, .settings = {.tick_pace = 0.5, .hint_button_factor = 1.2}},
    {.number = 18, .settings = {.hint_button_factor = 1.2, .portrait_at_arrest = true}},
    {.number = 19,
     .settings = {.hint_button_factor = 1.2, .portrait_at_arrest = true, .jail_slide = 0.2}},
    {.number = 20, .kind = CaseKind::jigsaw_after_choice, .settings = {.hint_button_factor = 1.2}},
}};

// True when row k of `table` is case k + 1's: rows are looked up by case number.
template <typename Row, std::size_t N>
constexpr bool numbered_in_order(const std::array<Row, N>& table) {
  for (std::size_t k = 0; k < N; ++k) {
    // Also catches a table that is too short: std::array zero-fills the missing rows, whose number
    // 0 never equals k + 1. Too many rows already fail to compile.
    if (table[k].number != int(k) + 1) return false;
  }
  return true;
}
// Guards the n - 1 indexing in build_row(). A swapped, repeated or missing row stops the build
// instead of giving a case another case's content.
static_assert(numbered_in_order(kRooms) && numbered_in_order(kIcons) &&
              numbered_in_order(kSuspects) && numbered_in_order(kSettings));

// Jigsaw places and loose start points of parts 1..5.
constexpr std::array<Point, 5> kJigsaw15Targets{
    {P{452, 440}, P{438, 385}, P{521, 442}, P{563, 380}, P{611, 413}}};
// Paired with the targets by index: entry k of both arrays, and of the parts' names, describes
// part k + 1. Reordering one array alone would send parts to the wrong places.
constexpr std::array<Point, 5> kJigsaw15Starts{
    {P{443, 254}, P{530, 264}, P{433, 512}, P{576, 494}, P{615, 297}}};
constexpr std::array<Point, 5> kJigsaw20Targets{
    {P{466, 467}, P{549, 471}, P{443, 351}, P{541, 376}, P{520, 323}}};
constexpr std::array<Point, 5> kJigsaw20Starts{
    {P{594, 270}, P{433, 271}, P{617, 430}, P{502, 481}, P{461, 409}}};

// Five numbered names "<stem>1.png" .. "<stem>5.png".
std::array<std::string, 5> numbered(const std::string& stem) {
  std::array<std::string, 5> names;
  // The index is zero-based and the file names start at 1, so the stem "photo-" gives
  // "photo-1.png" at index 0 and "photo-5.png" at index 4.
  for (int k = 0; k < 5; ++k) names[k] = stem + std::to_string(k + 1) + ".png";
  return names;
}

// Case 9's camera, photos and banner.
PhotoContent photo_content() {
  // Filled by position in the order PhotoContent declares its members. The last four are all
  // points, so swapping two of them, here or in the struct, would still compile and misplace the
  // pictures. The camera button reuses the shared hint button image.
  return PhotoContent{"camera.png",          shared_files::kHintButton, numbered("photo-"),
                      "view-all-photos.png", case_points::kCentre,      P{754, 355},
                      P{452, 354},           case_points::kTopBanner};
}

// The jigsaw of case 15 (before the suspects) or case 20 (after the choice).
JigsawContent jigsaw_content(int number) {
  JigsawContent j;
  j.board = case_file(15, "evidence-scan-panel.png");  // case 20 reuses case 15's board
  j.title = "joint-the-evidence-parts.png";
  j.board_point = case_points::kCentre;
  j.title_point = case_points::kTopBanner;
  // Every number other than 15 takes the second branch, so this is meant to be called for 15 and
  // 20 only. Case 15 leaves full_evidence empty and verdict_point unset, which is how a reader of
  // the row tells the two forms apart.
  if (number == 15) {
    j.parts = numbered("part-");
    j.targets = kJigsaw15Targets;
    j.starts = kJigsaw15Starts;
  } else {
    j.parts = numbered("evidence-part-");
    j.full_evidence = "full-evidence.png";
    j.targets = kJigsaw20Targets;
    j.starts = kJigsaw20Starts;
    j.verdict_point = case_points::kRightCard;
  }
  return j;
}

// Builds the row of one case from the tables.
CaseContent build_row(int n) {
  // Requires n in 1..kCaseCount and does not check it; case_content() calls it only from its loop
  // over that range.
  const RoomRow& room = kRooms[n - 1];
  const IconRow& icons = kIcons[n - 1];
  const SuspectRow& suspects = kSuspects[n - 1];

  CaseContent c;
  c.number = n;
  c.kind = kSettings[n - 1].kind;
  c.bg = case_file(n, "bg.png");
  for (int k = 0; k < 4; ++k) {
    const std::string number = std::to_string(k + 1);
    c.clues[k] = case_file(n, "obb-" + number + ".png");
    // Relies on c.clues[k] having been set just above, since an own icon copies that name.
    c.clue_icons[k] =
        icons.icons[k] == own ? c.clues[k] : case_file(n, "panel-obb-" + number + ".png");
  }
  // Case 13's file has a second hyphen in its name: the suffix "-evidence.png" gives
  // "level-13--evidence.png".
  c.evidence = n == 13 ? case_file(n, "-evidence.png") : case_file(n, "evidence.png");
  c.evidence_icon = case_file(n, "panel-evidence.png");
  c.clue_points = room.clues;
  c.evidence_point = room.evidence;
  c.badge_point = room.badge;
  c.evidence_panel = case_file(n, "evidence-panel.png");
  c.criminal_card = case_file(n, "criminal.png");
  c.suspect_card = case_file(n, "suspect.png");
  c.officer = suspects.officer;
  c.settings = kSettings[n - 1].settings;

  // Each kind fills only the roles it has, and the others stay empty strings or empty optionals,
  // which the file lists skip. There is no default branch, so a new CaseKind needs its own case
  // here and in case_files().
  switch (c.kind) {
    case CaseKind::standard:
    case CaseKind::side_sweep:
      c.criminal_match_panel =
          suspects.portraits ? c.criminal_card : case_file(n, "criminal-match-evidence-panel.png");
      c.suspect_match_panel =
          suspects.portraits ? c.suspect_card : case_file(n, "suspect-match-evidence-panel.png");
      c.scan_panel = case_file(n, "evidence-scan-panel.png");
      c.match_type = suspects.match_type;
      break;
    case CaseKind::photo:
      c.photo = photo_content();
      break;
    case CaseKind::jigsaw_first:
    case CaseKind::jigsaw_after_choice:
      c.jigsaw = jigsaw_content(n);
      // Lets the board be listed through scan_panel, as case_row_pictures() does not add the
      // jigsaw's board by itself.
      c.scan_panel = c.jigsaw->board;
      break;
  }
  return c;
}

// Appends `name` unless it is empty or already listed.
void add_once(std::vector<std::string>& names, const std::string& name) {
  // A repeated name keeps its first position, so the order of the calls decides the order of the
  // list. The search is linear, which suits lists of a few dozen names.
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
    names.push_back(name);
  }
}

}  // namespace

const CaseContent& case_content(int number) {
  // Built once, on the first call, with initialization that is thread-safe by the language. The
  // rows are constant and live until the program exits, so callers may keep the returned
  // reference.
  static const std::array<CaseContent, kCaseCount> rows = [] {
    std::array<CaseContent, kCaseCount> built;
    for (int n = 1; n <= kCaseCount; ++n) built[n - 1] = build_row(n);
    return built;
  }();
  // Checked before indexing, so 0, negative numbers and 21 throw rather than read outside the
  // array.
  if (number < 1 || number > kCaseCount) {
    throw std::out_of_range("no case " + std::to_string(number));
  }
  return rows[number - 1];
}

std::string case_file(int number, const std::string& suffix) {
  return "level-" + std::to_string(number) + "-" + suffix;
}

namespace {
// The row's pictures of the search: the room, the hidden objects, the key evidence and their
// bar icons.
void add_search_pictures(std::vector<std::string>& names, const CaseContent& c) {
  // Icons come after the clues, so those that reuse a room image add nothing. Case 1 yields nine
  // names: the room, four clues, the evidence, two panel icons and the evidence icon.
  add_once(names, c.bg);
  for (const auto& clue : c.clues) add_once(names, clue);
  add_once(names, c.evidence);
  for (const auto& icon : c.clue_icons) add_once(names, icon);
  add_once(names, c.evidence_icon);
}
}  // namespace

std::vector<std::string> case_first_pictures(int number) {
  const CaseContent& c = case_content(number);
  // Seeding the list puts the item bar second, right after the room. add_search_pictures() then
  // offers the room again and add_once() drops it, so case 1 gets ten names.
  std::vector<std::string> names{c.bg, shared_files::kPanel};
  add_search_pictures(names, c);
  return names;
}

std::vector<std::string> case_row_pictures(int number) {
  const CaseContent& c = case_content(number);
  std::vector<std::string> names;
  add_search_pictures(names, c);
  add_once(names, c.evidence_panel);
  add_once(names, c.criminal_card);
  add_once(names, c.suspect_card);
  // The camera button is left out here because its image is a shared one, which case_files() adds
  // as kHintButton.
  if (c.photo) {
    add_once(names, c.photo->camera);
    for (const auto& photo : c.photo->photos) add_once(names, photo);
    add_once(names, c.photo->banner);
  }
  add_once(names, c.criminal_match_panel);
  add_once(names, c.suspect_match_panel);
  add_once(names, c.scan_panel);
  if (c.jigsaw) {
    for (const auto& part : c.jigsaw->parts) add_once(names, part);
    add_once(names, c.jigsaw->full_evidence);
    add_once(names, c.jigsaw->title);
  }
  add_once(names, c.officer);
  // Empty for the photo and jigsaw cases, and then skipped by add_once().
  add_once(names, c.match_type);
  return names;
}

std::vector<std::string> case_files(int number) {
  const CaseContent& c = case_content(number);
  // Starts from a fresh copy of the row's pictures, so the shared names go after them and any name
  // already present is not repeated.
  std::vector<std::string> names = case_row_pictures(number);
  namespace f = shared_files;
  for (const char* name : {f::kPanel, f::kNewEvidence, f::kHintButton, f::kSuspectsBackdrop,
                           f::kNoMatchFound, f::kArrest, f::kJail, f::kSolved, f::kFailed,
                           f::kLevelButton, f::kFont, f::kFoundParticles, f::kHintParticles}) {
    add_once(names, name);
  }
  // The magnifier belongs only to the kinds with a scan, and jigsaw_first uses neither it nor the
  // match-found stamp. The no-match stamp is in the common list above, for every kind.
  switch (c.kind) {
    case CaseKind::standard:
    case CaseKind::side_sweep:
      add_once(names, f::kMatchFound);
      add_once(names, f::kMagnifier);
      break;
    case CaseKind::photo:
    case CaseKind::jigsaw_after_choice:
      add_once(names, f::kMatchFound);
      break;
    case CaseKind::jigsaw_first:
      break;
  }
  namespace s = case_sounds;
  for (const char* name : {s::kOpening, s::kFound, s::kLevelButton, s::kTap}) {
    add_once(names, name);
  }
  if (c.jigsaw) add_once(names, s::kPick);
  // Case 8 is the one row that turns this off, so its list has neither the jail sound nor the
  // siren.
  if (c.settings.arrest_sounds) {
    add_once(names, s::kJail);
    add_once(names, s::kSiren);
  }
  return names;
}

}  // namespace casebook
