// What the drawn pack shows: per case its room, its five things and its two suspects, the
// pool of decoy things, and the matching evidence each match type names. Pure data.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "assets/image.h"

namespace casebook::assets {

// A thing drawn from the colour emoji font, and what a player calls it.
struct Thing {
  const char* emoji;
  const char* name;
};

// A suspect: face, name and a neutral line about them.
struct Person {
  const char* emoji;
  const char* name;
  const char* about;
};

enum class WallPattern { plain, stripes, paper, bricks, tiles, panels, glass };
enum class FloorPattern { planks, tiles, carpet, stone };

// Furniture, drawn as shapes in the back wall's plane or standing on the floor.
enum class Furniture {
  window,
  door,
  shelves,
  picture,
  clock,
  table,
  sofa,
  cabinet,
  counter,
  lamp,
  rug,
  bed,
  mirror,
  bench
};

// One piece of furniture and its box in the picture (x0, y0, x1, y1; rows from the top).
struct Placement {
  Furniture what;
  int x0, y0, x1, y1;
};

// The look of a room.
struct RoomStyle {
  const char* name;  // what kind of room it is
  Colour wall, wall_accent, floor, floor_accent;
  WallPattern wall_pattern;
  FloorPattern floor_pattern;
  std::vector<Placement> furniture;
};

// What points at the culprit: a detail the evidence card, the culprit's record and the
// culprit's card all show, and one on the other suspect's card and record that rules them out.
struct Story {
  const char* detail = "";         // the shared detail's emoji
  const char* evidence_line = "";  // the detail as the evidence card says it
  const char* culprit_line = "";   // the detail as the culprit's card and record say it
  const char* alibi = "";          // the other suspect's emoji
  const char* alibi_line = "";     // what rules the other suspect out
};

// The art of one case.
struct CaseArt {
  int number = 0;
  std::string title;                // e.g. "The Missing Poodle"
  const RoomStyle* room = nullptr;  // the room it happens in
  std::array<Thing, 4> objects;     // hidden objects 1..4
  Thing evidence;                   // the key evidence
  Person criminal, suspect;         // guilty (left card) and innocent (right card)
  Story story = {};
};

// The art of case `number` (1..20); throws std::out_of_range for any other number.
const CaseArt& case_art(int number);

// Things a room may be strewn with; a case's decoys are these without its own five.
const std::vector<Thing>& decoy_pool();

// How a sample of matching evidence is drawn (a portrait: the culprit's face as a photo).
enum class SampleKind { emoji, fingerprint, handwriting, bullet, text, portrait };

// What a match type file names and how its samples look: the crime scene's sample (which
// the criminal's record matches) and the innocent suspect's.
struct MatchArt {
  const char* file;    // the match type file
  const char* words;   // the words on its banner
  const char* sample;  // the sample's name on the panels
  SampleKind kind;
  const char* emoji;  // for emoji samples (the innocent's is a recoloured mirror image)
  const char* text;   // for text samples: the crime scene's and the criminal's
  const char* other;  // for text samples: the innocent suspect's
  // Words of which a story told with this match names one where the evidence card states
  // the clue, and words no line of such a story may hold, since the pictures say otherwise.
  std::vector<std::string> told;
  std::vector<std::string> belied;
};

// The match art of a match type file; null for any other file.
const MatchArt* match_art(const std::string& file);

// Every emoji the tables name, each once (suspects and officers included).
std::vector<std::string> every_emoji();

// The officers' faces.
inline constexpr const char* kMaleOfficerEmoji = "\U0001F46E\u200D\u2642\uFE0F";
inline constexpr const char* kFemaleOfficerEmoji = "\U0001F46E\u200D\u2640\uFE0F";

}  // namespace casebook::assets
