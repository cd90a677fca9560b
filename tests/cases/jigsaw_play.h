// Scripts that reach and play the evidence jigsaw of cases 15 and 20 through the sim, and
// readings of the parts' boxes from its dumps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/cases/case_play.h"

namespace casetest {

// "loose_part_K" and "part_target_K", K = 1..5.
std::string loose(int k);
std::string target(int k);

// A point far from the board and every control, where a touch picks nothing.
inline constexpr Spot kNowhere{900, 650};

// Opens case n (15 or 20) from its card, finds the five items from 1 s on and taps the
// evidence card at 9 s; in case 20 the `card` is then tapped at 9.5 s. The script ends 0.5 s
// after the jigsaw opened: the title and the cards have come to rest.
Script& open_jigsaw(Script& s, int n, Spot card = kLeftCard);
// The case's first dump after open_jigsaw (cached per case).
const json& jigsaw_layout(int n);

// A point of loose part k's box in `layout` that no higher-numbered loose part's box holds,
// away from its centre.
Spot pick_spot(const json& layout, int k);
// Picks part k where it lay in `layout`, carries it to `to` and lets go there.
Script& drag_part(Script& s, const json& layout, int k, Spot to);
// Drags part k from its start onto the centre of its place.
Script& place_part(Script& s, const json& layout, int k);
// Places the parts in that order.
Script& place_parts(Script& s, const json& layout, const std::vector<int>& order);

// Checks that part k is placed: its target shows at its place and its loose copy is parked.
::testing::AssertionResult placed(const json& dump, const json& layout, int k);
// Checks that part k lies loose at `spot`, its target still hidden.
::testing::AssertionResult loose_at(const json& dump, int k, Spot spot);

}  // namespace casetest

namespace casetest {

// Case n (15 or 20) reaches its jigsaw and has its parts placed in `order`, 1.5 s apart, the
// script ends at the touch end that placed the last one.
Script& solve_jigsaw(Script& s, int n, const std::vector<int>& order, Spot card = kLeftCard);

}  // namespace casetest
