// Scripts that play case 1 through the sim, and checks on what its dumps show.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "tests/support/sim_runner.h"

namespace casetest {

using nlohmann::json;

// A design point.
struct Spot {
  double x = 0, y = 0;
};

// Parking positions and the places things come to, in design units.
inline constexpr Spot kPark{2000, 2000};
inline constexpr Spot kFar{20000, 20000};
inline constexpr Spot kCentre{512, 384};
inline constexpr Spot kLeftCard{250, 384};
inline constexpr Spot kRightCard{772, 384};
inline constexpr Spot kLevelButton{512, 200};
inline constexpr Spot kStamp{770, 120};
inline constexpr Spot kArrest{240, 120};
inline constexpr Spot kHintButton{980, 37};

// A node's bounding box in design units.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
  Spot centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  bool holds(Spot p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  // Boxes that share only an edge or a corner overlap.
  bool overlaps(const Box& o) const { return !(x1 < o.x0 || o.x1 < x0 || y1 < o.y0 || o.y1 < y0); }
  // The same box centred on `p`.
  Box centred_on(Spot p) const {
    return {p.x - width() / 2, p.y - height() / 2, p.x + width() / 2, p.y + height() / 2};
  }
};

// The box a dump gives for a node (empty when it has none), and for the node of that name.
Box box_of(const json& node);
Box box_of(const json& dump, std::string_view name);

// One role as a case's set-up leaves it: file or text, where it waits, z-order, and whether
// it is shown.
struct Role {
  const char* name;
  const char* shows;
  Spot at;
  int z;
  bool visible = true;
};

// Checks every role of `roles`, in the order of creation, against the case's first dump: the
// same nodes, each where the table says, drawn by z-order and then in that order.
void expect_roles(const json& dump, std::span<const Role> roles);
inline void expect_roles(const json& dump, std::initializer_list<Role> roles) {
  expect_roles(dump, std::span<const Role>(roles.begin(), roles.size()));
}

// Two taps on the suspect cards: the first, and `gap` seconds later one on the other card.
// Only the first counts: the case's one pick.
struct CardPicks {
  const char* name;
  Spot first;
  double gap;         // seconds between the two taps
  const char* other;  // the card the second tap aims at
  Spot second;        // a point of that card's box at that moment
  bool guilty_first;
};

void PrintTo(const CardPicks& c, std::ostream* os);

// Either card first, the other tapped in the same moment, or three frames on while it slides
// out, still in view.
inline const CardPicks kCardPicks[] = {
    {"criminal_then_suspect", kLeftCard, 0, "suspect_card", kRightCard, true},
    {"suspect_then_criminal", kRightCard, 0, "criminal_card", kLeftCard, false},
    {"suspect_sliding_out", kLeftCard, 0.05, "suspect_card", {900, 384}, true},
    {"criminal_sliding_out", kRightCard, 0.05, "criminal_card", {50, 384}, false}};

// Whether the second tap of the picks falls in the other card's box in that dump.
::testing::AssertionResult second_tap_lands(const json& dump, const CardPicks& c);

// A test's name for its card picks.
inline std::string pick_name(const ::testing::TestParamInfo<CardPicks>& info) {
  return info.param.name;
}

// The five items of case 1 in item order.
inline constexpr const char* kItems[5] = {"clue_sprite_1", "clue_sprite_2", "clue_sprite_3",
                                          "clue_sprite_4", "evidence_sprite"};
inline constexpr const char* kIcons[5] = {"clue_icon_1", "clue_icon_2", "clue_icon_3",
                                          "clue_icon_4", "evidence_icon"};

// A sim script with a clock in frames since case 1's scene started, and named dumps.
class Script {
 public:
  // From the title through the case select screen's first card into case 1.
  Script& open_case1();
  // Case n's card opened (case n-1 marked solved with `flag`) and paged to, then case n
  // entered; the clock starts as in open_case1.
  Script& open_case(int n);
  Script& line(std::string_view text);
  Script& tap(Spot at);
  // One touch in three steps: it begins, moves and ends at design points.
  Script& down(Spot at);
  Script& move(Spot at);
  Script& up(Spot at);
  Script& wait(double seconds);
  // Waits until that many seconds have passed since the case began.
  Script& until(double case_seconds);
  Script& dump(const std::string& label);
  // A dump no test reads, so that the next dump holds only the events that follow.
  Script& flush();
  // Seconds since the case began.
  double now() const { return frames_ / 60.0; }

  const std::string& text() const { return text_; }
  const std::map<std::string, int>& labels() const { return labels_; }

 private:
  std::string text_;
  long frames_ = 0;
  int flushes_ = 0;
  std::map<std::string, int> labels_;
};

// A finished run with its dumps by label.
struct Play {
  simtest::SimRun run;
  std::map<std::string, int> labels;
  // The dump of that label; fails the test when it is missing.
  const json& at(const std::string& label) const;
};

// Runs a script through the sim (extra_args such as "--assets DIR").
Play play(const Script& script, const std::string& extra_args = "");

// Where to tap an item, a point of its box that no other item's box holds, read from the
// case's first dump.
Spot item_spot(const json& dump, int item);
// The centre of a node's box.
Spot centre_of(const json& node);

// Number of nodes of that name (particle effects share theirs).
int count_named(const json& dump, std::string_view name);

// Checks that a node stands at a design point.
::testing::AssertionResult at_spot(const json& dump, std::string_view name, Spot spot);
// Checks that a node is at a parking position or a wing: out of the window.
::testing::AssertionResult off_screen(const json& dump, std::string_view name);
// Number of times a sound effect was played in the events of a dump.
int plays(const json& dump, std::string_view file);

// The dump of case 1 just after it opened.
const json& opening_dump();
// The dump of case n just after it opened from its card.
const json& opening_dump(int n);

// Finds the five items one second apart from case second `start` on (the last at start+4).
Script& find_all_items(Script& s, const json& layout, double start);
// Finds all items from 1 s on, then at 9 s (the switch) taps the evidence panel; the cards
// are in place at 9.5 s.
Script& reach_choice(Script& s, const json& layout);

}  // namespace casetest
