// The manifest: the title and case select files read from the menu content table, every case's
// files read from the case content tables, then the shared case files, sounds, font and
// particle definitions.
#include "assets/manifest.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/jigsaw_cut.h"
#include "cases/case_content.h"
#include "menus/menu_content.h"

namespace casebook::assets {
namespace {

using engine::Point;
using engine::Size;

// The size every picture of a role is drawn at (items and jigsaw parts are sized apart).
Size role_size(Role role) {
  // There is no default case, so a compiler that warns about unhandled enum values can point out a
  // new role that has no size here.
  switch (role) {
    case Role::screen_background:
    case Role::room:
    case Role::backdrop:
      return {1024, 768};
    case Role::title_figure:
      return {260, 280};
    case Role::play_button:
      return {140, 140};
    case Role::case_card:
      return {560, 440};
    case Role::lock_icon:
      return {120, 140};
    case Role::nav_button:
      return {90, 90};
    case Role::bar:
      return {1024, 100};
    case Role::bar_icon:
      return {100, 64};
    case Role::badge:
      return {130, 44};
    case Role::hint_button:
      return {30, 30};
    case Role::evidence_panel:
      return {420, 300};
    case Role::suspect_card:
    case Role::match_panel:
    case Role::officer:
      return {280, 400};
    case Role::scan_panel:
      return {300, 400};
    case Role::magnifier:
      return {120, 120};
    case Role::stamp:
      return {240, 70};
    case Role::arrest_button:
      return {200, 70};
    case Role::jail:
      return {300, 420};
    case Role::match_type:
      return {300, 60};
    case Role::banner:
      return {640, 220};
    case Role::level_button:
      return {220, 70};
    case Role::camera:
      return {600, 400};
    case Role::photo:
      return {360, 260};
    case Role::title_banner:
      return {420, 60};
    case Role::jigsaw_board:
      return {320, 300};
    case Role::particle_texture:
      return {32, 32};
    case Role::item:
    case Role::jigsaw_part:
    case Role::full_evidence:  // sized apart
    case Role::sound:
    case Role::music:
    case Role::font:
    case Role::particles:
    case Role::notice:  // not pictures
      break;
  }
  // Pictures of the roles sized apart must be added with an explicit size, or their entry ends up
  // as 0 x 0.
  return {0, 0};
}

// Collects entries, keeping the first entry of each file name.
class Builder {
 public:
  // Adds a picture; its size is its role's unless given.
  void picture(const std::string& file, Role role, std::optional<Point> point = std::nullopt,
               int case_number = 0, std::optional<Size> size = std::nullopt, int slot = -1) {
    // The values are matched to Entry's fields by position, so reordering those fields breaks this
    // line and the one in `file`. `screen` and `slot` keep their defaults here; `slot` is set next
    // and `screen` in `add`.
    Entry e{file, Kind::picture, role, size.value_or(role_size(role)), point, case_number};
    e.slot = slot;
    add(std::move(e));
  }
  // Adds a file that is not a picture.
  void file(const std::string& name, Kind kind, Role role) {
    add({name, kind, role, {0, 0}, std::nullopt, 0});
  }
  // The screen that the files added next are first loaded by.
  void screen(Screen s) { screen_ = s; }
  // The entries collected, in the order added.
  std::vector<Entry> take() { return std::move(entries_); }

 private:
  // Adds an entry unless its file is empty or already listed.
  void add(Entry e) {
    // An empty name in a content row means no entry, so callers can pass every field of a row
    // without testing it first.
    if (e.file.empty()) return;
    // The stamp is whatever `screen` was last called with, which makes the order of calls part of
    // the result.
    e.screen = screen_;
    auto same = [&](const Entry& x) { return x.file == e.file; };
    // The first entry wins whole: a later add of the same name changes neither its role, size and
    // point nor its case number, screen and slot. A file must therefore be added first by the
    // place that should describe it.
    if (std::none_of(entries_.begin(), entries_.end(), same)) entries_.push_back(std::move(e));
  }
  std::vector<Entry> entries_;
  Screen screen_ = Screen::cases;
};

// The title and case select screens' files.
void add_title_and_select(Builder& b) {
  namespace t = title_screen;
  namespace s = case_select;
  // Everything added from here until the next `screen` call is marked as first loaded by the
  // title.
  b.screen(Screen::title);
  b.picture(t::kBackground.file, Role::screen_background, t::kBackground.point);
  b.picture(t::kFigure.file, Role::title_figure, t::kFigure.point);
  b.picture(t::kPlayButton.file, Role::play_button, t::kPlayButton.point);
  // The music is listed again with the sounds further down; being added here first is what marks
  // it as the title's.
  b.file("criminalmusic.mp3", Kind::music, Role::music);
  b.screen(Screen::case_select);
  // The title's Play button and the case select screen's taps play these.
  for (const char* name : {t::kPlaySound, s::kButtonSound, s::kOpenSound})
    b.file(name, Kind::sound, Role::sound);
  b.picture(s::kBackground.file, Role::screen_background, s::kBackground.point);
  b.picture(s::kHomeButton.file, Role::nav_button, s::kHomeButton.point);
  // All cards share one point, since it is the card number in the file name, not the position,
  // that tells them apart.
  for (int k = 1; k <= kCaseCount; ++k) b.picture(s::case_card(k), Role::case_card, s::kMiddle);
  b.picture(s::kNextButton.file, Role::nav_button, s::kNextButton.point);
  b.picture(s::kBackButton.file, Role::nav_button, s::kBackButton.point);
  b.picture(s::kLock.file, Role::lock_icon, s::kLock.point);
  // Puts the builder back to the cases screen, so the functions that run after this one need not
  // set it themselves.
  b.screen(Screen::cases);
}

// The files of one case's content row, each with its role, size and place.
void add_case(Builder& b, const CaseContent& c) {
  namespace p = case_points;
  const int n = c.number;
  // `item_side` works from the content row alone. Nothing called while the manifest is being built
  // may call `manifest()` or `find_entry`, because that would re-enter the initialisation of the
  // static list, which is undefined behaviour.
  const float side = item_side(n);
  const Size item{side, side};
  constexpr std::nullopt_t own_size = std::nullopt;  // the role's size
  b.picture(c.bg, Role::room, p::kCentre, n);
  // The slot ties a room item to its bar icon: object k and icon k both carry k, and the key
  // evidence and its icon both carry 4.
  for (int k = 0; k < 4; ++k) b.picture(c.clues[k], Role::item, c.clue_points[k], n, item, k);
  b.picture(c.evidence, Role::item, c.evidence_point, n, item, kEvidenceSlot);
  for (int k = 0; k < 4; ++k)
    b.picture(c.clue_icons[k], Role::bar_icon, p::kBarSlots[k], n, own_size, k);
  b.picture(c.evidence_icon, Role::bar_icon, p::kBarSlots[4], n, own_size, kEvidenceSlot);
  b.picture(c.evidence_panel, Role::evidence_panel, p::kCentre, n);
  b.picture(c.criminal_card, Role::suspect_card, p::kLeftCard, n, own_size, kCulpritSlot);
  b.picture(c.suspect_card, Role::suspect_card, p::kRightCard, n, own_size, kInnocentSlot);
  // Both match panels take the left card's point, unlike the portrait cards above, which stand
  // left and right. The slot tells whose panel it is.
  b.picture(c.criminal_match_panel, Role::match_panel, p::kLeftCard, n, own_size, kCulpritSlot);
  b.picture(c.suspect_match_panel, Role::match_panel, p::kLeftCard, n, own_size, kInnocentSlot);
  if (c.photo) {
    b.picture(c.photo->camera, Role::camera, c.photo->camera_point, n);
    // The number of photos comes from the row, so slots run from 0 to one less than that count.
    for (int k = 0; k < int(c.photo->photos.size()); ++k) {
      b.picture(c.photo->photos[k], Role::photo, c.photo->photo_point, n, own_size, k);
    }
    b.picture(c.photo->banner, Role::title_banner, c.photo->banner_point, n);
  }
  if (c.jigsaw) {
    const JigsawContent& j = *c.jigsaw;
    b.picture(j.board, Role::jigsaw_board, j.board_point, n);
    const JigsawCut& cut = jigsaw_cut(n);
    for (int k = 0; k < 5; ++k) {
      // The size comes from the same `part_box` call that `cut_part` makes, so the size listed
      // here and the image cut there agree. One cell of the cut counts as one design unit.
      const CellRect box = part_box(cut, k, j.targets[k]);
      b.picture(j.parts[k], Role::jigsaw_part, j.targets[k], n,
                Size{float(box.width()), float(box.height())}, k);
    }
    const Size whole{float(cut.evidence.width()), float(cut.evidence.height())};
    b.picture(j.full_evidence, Role::full_evidence, j.verdict_point, n, whole);
    b.picture(j.title, Role::title_banner, j.title_point, n);
  } else {
    // A case has either the jigsaw or the scan panel; a scan panel named in a jigsaw case's row is
    // not listed.
    b.picture(c.scan_panel, Role::scan_panel, p::kRightCard, n);
  }
  // These two are added without a case number, so they count as shared even though a case's row
  // names them. When several rows name the same file, the first row's entry stands, and
  // `load_plan` puts it with the files every case draws after its search.
  b.picture(c.officer, Role::officer, p::kRightCard);
  b.picture(c.match_type, Role::match_type, p::kTopBanner);
}

// The pictures every case scene shares.
void add_shared_case_files(Builder& b) {
  namespace f = shared_files;
  namespace p = case_points;
  b.picture(f::kPanel, Role::bar, p::kPanel);
  // No point is passed, so the entry says that the badge has no fixed place.
  b.picture(f::kNewEvidence, Role::badge);
  b.picture(f::kHintButton, Role::hint_button, p::kHintButton);
  b.picture(f::kSuspectsBackdrop, Role::backdrop, p::kCentre);
  b.picture(f::kMagnifier, Role::magnifier, p::kMagnifierIn);
  b.picture(f::kMatchFound, Role::stamp, p::kStamp);
  b.picture(f::kNoMatchFound, Role::stamp, p::kStamp);
  b.picture(f::kArrest, Role::arrest_button, p::kArrest);
  b.picture(f::kJail, Role::jail, p::kLeftCard);
  b.picture(f::kSolved, Role::banner, p::kCentre);
  b.picture(f::kFailed, Role::banner, p::kCentre);
  b.picture(f::kLevelButton, Role::level_button, p::kLevelButton);
}

// The music, the sound effects, the font and the particle definitions with their textures.
void add_sounds_font_particles(Builder& b) {
  namespace s = case_sounds;
  // Already listed by the title, so `add` drops this one and the entry keeps the title as its
  // screen.
  b.file("criminalmusic.mp3", Kind::music, Role::music);
  // The first three names were added for case select and keep that screen. They are repeated so
  // that this list names the menu sounds along with the case sounds.
  for (const char* name :
       {title_screen::kPlaySound, case_select::kButtonSound, case_select::kOpenSound, s::kTap,
        s::kPick, s::kOpening, s::kFound, s::kLevelButton, s::kJail, s::kSiren}) {
    b.file(name, Kind::sound, Role::sound);
  }
  b.file(shared_files::kFont, Kind::font, Role::font);
  b.file(kFontNotice, Kind::notice, Role::notice);  // in the font's load group
  b.file(shared_files::kFoundParticles, Kind::particles, Role::particles);
  b.file(shared_files::kHintParticles, Kind::particles, Role::particles);
  b.picture(kBurstTexture, Role::particle_texture);
  b.picture(kStarTexture, Role::particle_texture);
}

// The whole manifest, in the order the pack is written.
std::vector<Entry> build_manifest() {
  // The order decides who owns a name used twice. Menu files come first and keep their earlier
  // screen, and shared files come before the case rows, so a shared picture that a row also names
  // stays at case number 0. `load_plan` also sorts the files within a group by this order.
  Builder b;
  add_title_and_select(b);
  add_shared_case_files(b);
  for (int n = 1; n <= kCaseCount; ++n) add_case(b, case_content(n));
  add_sounds_font_particles(b);
  return b.take();
}

}  // namespace

const std::vector<Entry>& manifest() {
  // Built on the first call and never changed afterwards, so references to the list and the
  // pointers `find_entry` returns stay valid until the program's static objects are destroyed. C++
  // guarantees that the initialisation runs once even when threads race to it.
  static const std::vector<Entry> entries = build_manifest();
  return entries;
}

const Entry* find_entry(std::string_view file) {
  // A plain search from the front; names are unique in the list, so the first match is the only
  // one.
  for (const Entry& e : manifest()) {
    if (e.file == file) return &e;
  }
  return nullptr;
}

// Finds the closest pair among the five points, takes 8 off their distance and limits the result
// to 24..80. The lower limit outranks the margin, so a row's points must lie at least 24 apart for
// the squares not to overlap.
float item_side(int number) {
  const CaseContent& c = case_content(number);
  std::array<Point, 5> points{c.clue_points[0], c.clue_points[1], c.clue_points[2],
                              c.clue_points[3], c.evidence_point};
  float nearest = 1e9f;
  for (int i = 0; i < 5; ++i) {
    for (int j = i + 1; j < 5; ++j) {
      // The larger of the two axis distances counts, because squares are clear once they are apart
      // on one axis. Centres (100, 100) and (160, 130) are 60 and 30 apart, which gives 60, and so
      // a side of 52 with a gap of 8.
      const float apart =
          std::max(std::fabs(points[i].x - points[j].x), std::fabs(points[i].y - points[j].y));
      nearest = std::min(nearest, apart);
    }
  }
  // Two squares of side s are clear of each other while their centres lie more than s apart
  // on x or on y; keep a margin of 8 and an even side.
  const float side = std::clamp(nearest - 8.0f, 24.0f, 80.0f);
  // Rounds down, so the margin never shrinks here: 61.7 halves to 30.85, floors to 30 and gives
  // 60. Both limits are even, so the result stays within 24..80.
  return 2.0f * std::floor(side / 2.0f);
}

std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::picture:
      return "picture";
    case Kind::sound:
      return "sound";
    case Kind::music:
      return "music";
    case Kind::font:
      return "font";
    case Kind::particles:
      return "particles";
    case Kind::notice:
      return "notice";
  }
  return "?";
}

// `load_plan` uses this to choose between a case's search group and its later group, and likewise
// between the two shared groups.
bool drawn_after_search(Role role) {
  switch (role) {
    case Role::backdrop:
    case Role::evidence_panel:
    case Role::suspect_card:
    case Role::match_panel:
    case Role::scan_panel:
    case Role::magnifier:
    case Role::stamp:
    case Role::arrest_button:
    case Role::officer:
    case Role::jail:
    case Role::match_type:
    case Role::banner:
    case Role::level_button:
    case Role::jigsaw_board:
    case Role::jigsaw_part:
    case Role::full_evidence:
      return true;
    // A role not listed above counts as needed during the search, as the room, the items, the
    // camera and the photos are. A new role that appears later has to be added to the list, or it
    // is fetched with the search files.
    default:
      return false;
  }
}

// The words are not always the enum's own names: `nav_button` reads as "button", `bar` as "item
// bar" and `title_banner` as "title".
std::string_view role_name(Role role) {
  switch (role) {
    case Role::screen_background:
      return "screen background";
    case Role::title_figure:
      return "title figure";
    case Role::play_button:
      return "play button";
    case Role::case_card:
      return "case card";
    case Role::lock_icon:
      return "lock icon";
    case Role::nav_button:
      return "button";
    case Role::room:
      return "room";
    case Role::item:
      return "item";
    case Role::bar:
      return "item bar";
    case Role::bar_icon:
      return "bar icon";
    case Role::badge:
      return "badge";
    case Role::hint_button:
      return "hint button";
    case Role::backdrop:
      return "backdrop";
    case Role::evidence_panel:
      return "evidence panel";
    case Role::suspect_card:
      return "suspect card";
    case Role::match_panel:
      return "match panel";
    case Role::scan_panel:
      return "scan panel";
    case Role::magnifier:
      return "magnifier";
    case Role::stamp:
      return "stamp";
    case Role::arrest_button:
      return "arrest button";
    case Role::officer:
      return "officer";
    case Role::jail:
      return "jail";
    case Role::match_type:
      return "match type";
    case Role::banner:
      return "banner";
    case Role::level_button:
      return "level button";
    case Role::camera:
      return "camera";
    case Role::photo:
      return "photo";
    case Role::title_banner:
      return "title";
    case Role::jigsaw_board:
      return "jigsaw board";
    case Role::jigsaw_part:
      return "jigsaw part";
    case Role::full_evidence:
      return "full evidence";
    case Role::particle_texture:
      return "particle texture";
    case Role::sound:
      return "sound";
    case Role::music:
      return "music";
    case Role::font:
      return "font";
    case Role::particles:
      return "particles";
    case Role::notice:
      return "notice";
  }
  return "?";
}

}  // namespace casebook::assets
