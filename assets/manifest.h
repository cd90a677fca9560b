// The manifest of every asset file the game loads: what kind of file it is, what it stands
// for, the size the placeholder pack draws it at and where the game shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace casebook::assets {

enum class Kind { picture, sound, music, font, particles, notice };

// What a file stands for; decides a picture's colour, look and size.
enum class Role {
  screen_background,  // title and case select backgrounds
  title_figure,       // the title's fading figure
  play_button,        // the title's spinning Play button
  case_card,          // a case card of the case select screen
  lock_icon,          // the lock over a closed case card
  nav_button,         // next, back and home buttons
  room,               // a case's room picture
  item,               // a hidden object or key evidence in the room
  bar,                // the item bar
  bar_icon,           // a panel icon on the item bar
  badge,              // the new-evidence badge
  hint_button,        // the hint touch area (also case 9's camera button)
  backdrop,           // the suspect phase backdrop
  evidence_panel,     // the evidence card
  suspect_card,       // a suspect's portrait card
  match_panel,        // a suspect's match-evidence panel
  scan_panel,         // the evidence scan panel
  magnifier,          // the scan's magnifying glass
  stamp,              // match-found and no-match stamps
  arrest_button,      // the arrest button
  officer,            // the arresting officer
  jail,               // the jail dropped over the criminal
  match_type,         // names the kind of matching evidence
  banner,             // solved and failed banners
  level_button,       // back to the case select screen
  camera,             // case 9's camera
  photo,              // a photo on the camera
  title_banner,       // the jigsaw title and the camera's instruction banner
  jigsaw_board,       // the jigsaw board
  jigsaw_part,        // one torn part of the jigsaw evidence
  full_evidence,      // the rebuilt jigsaw evidence
  particle_texture,   // texture of a particle definition
  sound,              // a sound effect
  music,              // the background music
  font,               // the label font
  particles,          // a particle definition
  notice              // the font's copyright and licence notice, which travels with it
};

// The first screen that loads a file: the page fetches each screen's files before it shows.
enum class Screen { title, case_select, cases };

struct Entry {
  std::string file;                    // file name under the asset root
  Kind kind;                           // file format
  Role role;                           // what it stands for
  engine::Size size;                   // intended size in design units (pictures only)
  std::optional<engine::Point> point;  // where the game shows it, where that is fixed
  int case_number = 0;                 // the case whose content row names it; 0 if shared
  Screen screen = Screen::cases;       // the first screen that loads it
  // Its place in its case's row: k (0..3) for hidden object k's item and bar icon and 4 for
  // the evidence's, k for jigsaw part k and photo k, 0 for the culprit's card and record and
  // 1 for the other suspect's; -1 for every other file.
  int slot = -1;
};

// The slots of a case's two suspects.
inline constexpr int kCulpritSlot = 0;
inline constexpr int kInnocentSlot = 1;
// The slot of the key evidence among the five targets (the objects are 0..3).
inline constexpr int kEvidenceSlot = 4;

// Every asset file the game loads, each once, and the notice that goes with the font.
const std::vector<Entry>& manifest();

// The entry of `file`, or null when the manifest does not name it.
const Entry* find_entry(std::string_view file);

// True for files the game asks for by name. A particle texture is named by the pack's own
// particle definition instead, so another pack may call it anything; the game reads no notice.
inline bool named_by_game(const Entry& e) {
  return e.role != Role::particle_texture && e.kind != Kind::notice;
}

// The copyright and licence notice of the placeholder pack's font, beside the font.
inline constexpr const char* kFontNotice = "collegeb-LICENSE.txt";

// Texture files of the two particle definitions of the placeholder pack.
inline constexpr const char* kBurstTexture = "particle-burst.png";
inline constexpr const char* kStarTexture = "particle-star.png";

// True for a role a case first draws after its search (the suspect phase, the verdict, the
// jigsaw): the page fetches those files while the search is played.
bool drawn_after_search(Role role);

// The side of the square items of case `number`'s room: as large as the room allows while
// no two of its five items overlap, at most 80 so they fit the item bar.
float item_side(int number);

// Readable names of kinds and roles, for reports.
std::string_view kind_name(Kind kind);
std::string_view role_name(Role role);

}  // namespace casebook::assets
