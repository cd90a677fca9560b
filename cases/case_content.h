// The per-case content of the twenty case scenes: the files each case loads, where its items
// lie, and the few behaviour settings that set one case apart from another. Pure data.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace casebook {

// How many cases the game has: rows of the content table, cards of the case select screen.
inline constexpr int kCaseCount = 20;

// Files every case scene loads, whatever its number.
namespace shared_files {
inline constexpr const char* kPanel = "panel.png";                   // the item bar
inline constexpr const char* kNewEvidence = "new-evidence.png";      // badge on the key evidence
inline constexpr const char* kHintButton = "Icon-Small.png";         // hint touch area (invisible)
inline constexpr const char* kSuspectsBackdrop = "suspects-bg.png";  // suspect phase backdrop
inline constexpr const char* kMagnifier = "magnifying-glass.png";    // the scan's magnifier
inline constexpr const char* kMatchFound = "match-found.png";        // guilty stamp
inline constexpr const char* kNoMatchFound = "no-match-found.png";   // innocent stamp
inline constexpr const char* kArrest = "arreste.png";                // arrest button
inline constexpr const char* kJail = "jail.png";                     // jail dropped on the criminal
inline constexpr const char* kSolved = "congratulations-case-solved.png";  // solved banner
inline constexpr const char* kFailed = "case-failed.png";                  // failed banner
inline constexpr const char* kLevelButton = "level.png";          // back to the case select screen
inline constexpr const char* kFont = "collegeb.ttf";              // hint counter and timer labels
inline constexpr const char* kFoundParticles = "objfind3.plist";  // burst on a found item
inline constexpr const char* kHintParticles = "sine_star.plist";  // sparkle sent by a hint
inline constexpr const char* kMaleOfficer = "male-officer.png";
inline constexpr const char* kFemaleOfficer = "female-officer.png";
}  // namespace shared_files

// Sound effects of the case scenes.
namespace case_sounds {
inline constexpr const char* kOpening = "Finger_Cut_Sond.mp3";  // set-up
inline constexpr const char* kFound = "Change_Sound.mp3";       // item found, hint used
inline constexpr const char* kLevelButton = "button_tap.mp3";   // level button
inline constexpr const char* kTap = "touch.mp3";                // suspect phase taps
inline constexpr const char* kPick = "click 2.mp3";             // jigsaw part picked
inline constexpr const char* kJail = "jailsound.mp3";           // arrest, first
inline constexpr const char* kSiren = "policeavechhe.mp3";      // arrest, second
}  // namespace case_sounds

// Design points shared by every case scene.
namespace case_points {
inline constexpr engine::Point kCentre{512, 384};        // room, backdrop, banners, panels
inline constexpr engine::Point kPanel{512, 50};          // the item bar
inline constexpr std::array<engine::Point, 5> kBarSlots  // clue_icon_1..4, then evidence_icon
    {{{250, 40}, {383, 40}, {515, 40}, {647, 40}, {771, 40}}};
inline constexpr engine::Point kHintLabel{980, 40};
inline constexpr engine::Point kHintButton{980, 37};
inline constexpr engine::Point kTimerLabel{40, 40};
inline constexpr engine::Point kLeftCard{250, 384};     // criminal card, match panel, jail
inline constexpr engine::Point kRightCard{772, 384};    // suspect card, scan panel, officer
inline constexpr engine::Point kMagnifierIn{730, 384};  // where the magnifier slides in
inline constexpr engine::Point kStamp{770, 120};        // match-found / no-match stamps
inline constexpr engine::Point kArrest{240, 120};       // arrest button
inline constexpr engine::Point kTopBanner{512, 615};    // match type, jigsaw and photo titles
inline constexpr engine::Point kLevelButton{512, 200};
}  // namespace case_points

// Which suspect phase a case runs, and so which scene class plays it.
enum class CaseKind {
  standard,            // evidence card, two suspects, magnifier scan
  side_sweep,          // case 16: the standard phase, swept sideways; the card itself is jailed
  photo,               // case 9: five photos on a camera before the suspects
  jigsaw_first,        // case 15: the jigsaw before the suspects
  jigsaw_after_choice  // case 20: the jigsaw after a suspect is chosen
};

// Where a bar icon takes its image from.
enum class IconSource {
  own,   // the hidden object's own file
  panel  // the clue's panel file, "level-N-panel-obb-K.png"
};

// The settings that change single steps of the case scene.
struct CaseSettings {
  int countdown = 120;              // the countdown's length: the timer's start, in seconds
  double tick_pace = 1.0;           // seconds of play per timer second (the pace, not the length)
  double hint_button_factor = 1.0;  // extra scale of the hint button's touch area (x scale_x)
  bool portrait_at_arrest = false;  // the criminal match panel takes the criminal card's image
  double jail_slide = 0.3;          // seconds the jail takes to drop at the arrest
  bool arrest_sounds = true;        // the arrest plays the jail sound and then the siren
};

// Case 9's camera step.
struct PhotoContent {
  std::string camera;                 // camera picture
  std::string camera_button;          // invisible touch area on the camera's button
  std::array<std::string, 5> photos;  // shown one per press, in this order
  std::string banner;                 // instruction banner above the camera
  engine::Point camera_point;         // camera, when shown
  engine::Point camera_button_point;  // camera button, when shown
  engine::Point photo_point;          // each photo on the camera
  engine::Point banner_point;         // the banner, when shown
};

// The evidence jigsaw of cases 15 and 20.
struct JigsawContent {
  std::string board;                           // the jigsaw board (the scan panel's role)
  std::array<std::string, 5> parts;            // part K: target and loose copy share the image
  std::string full_evidence;                   // the rebuilt evidence (case 20), empty otherwise
  std::string title;                           // title above the board
  std::array<engine::Point, 5> targets;        // place of part_target_K on the board
  std::array<engine::Point, 5> starts;         // start point of loose_part_K
  engine::Point board_point;                   // the board while the jigsaw runs
  engine::Point title_point;                   // the title, when shown
  std::optional<engine::Point> verdict_point;  // board and full evidence after the jigsaw
};

// Everything particular to one case. Empty strings mark roles the case does not have.
struct CaseContent {
  int number = 0;                            // 1..kCaseCount
  CaseKind kind = CaseKind::standard;        // which suspect phase runs
  std::string bg;                            // bg_sprite, the room
  std::array<std::string, 4> clues;          // clue_sprite_1..4, the hidden objects
  std::string evidence;                      // evidence_sprite, the key evidence
  std::array<std::string, 4> clue_icons;     // clue_icon_1..4 on the item bar
  std::string evidence_icon;                 // evidence_icon on the item bar
  std::array<engine::Point, 4> clue_points;  // clue_sprite_1..4 in the room
  engine::Point evidence_point;              // evidence_sprite in the room
  engine::Point badge_point;                 // new_evidence_badge
  std::string evidence_panel;                // the evidence card of the suspect phase
  std::string criminal_card;                 // guilty suspect, comes in on the left
  std::string suspect_card;                  // innocent suspect, comes in on the right
  std::string criminal_match_panel;          // standard cases only
  std::string suspect_match_panel;           // standard cases only
  std::string scan_panel;                    // standard cases only (jigsaw: see board)
  std::string officer;                       // officer_sprite
  std::string match_type;                    // match_type_sprite, standard cases only
  CaseSettings settings;                     // behaviour settings
  std::optional<PhotoContent> photo;         // case 9
  std::optional<JigsawContent> jigsaw;       // cases 15 and 20
};

// The content row of case `number` (1..kCaseCount); throws std::out_of_range for any other.
const CaseContent& case_content(int number);

// "level-N-<suffix>", the naming rule of every per-case file.
std::string case_file(int number, const std::string& suffix);

// The pictures named in case `number`'s content row (its own files, its officer, its match
// type), each once.
std::vector<std::string> case_row_pictures(int number);

// The pictures case `number`'s first frame draws, the largest first: its room, the item bar,
// its hidden objects and key evidence, and their bar icons.
std::vector<std::string> case_first_pictures(int number);

// Every file case `number` loads: its row's pictures, the shared pictures it uses, the font,
// the particle definitions and the sound effects; each once.
std::vector<std::string> case_files(int number);

}  // namespace casebook
