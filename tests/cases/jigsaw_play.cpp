/*
 * Builds touch scripts for the jigsaw and checks part positions in the resulting dumps. Aim comes
 * from a layout: jigsaw_layout plays a separate script to the opened jigsaw, and the drag helpers
 * take their pick and drop points from that dump, not from the script being built. A pick
 * therefore fits only a part still lying where the layout has it.
 */
#include "tests/cases/jigsaw_play.h"

#include <algorithm>
#include <map>

namespace casetest {

std::string loose(int k) {
  return "loose_part_" + std::to_string(k);
}

std::string target(int k) {
  return "part_target_" + std::to_string(k);
}

Script& open_jigsaw(Script& s, int n, Spot card) {
  s.open_case(n);
  find_all_items(s, opening_dump(n), 1.0);
  s.until(9.0).tap(kCentre);
  if (n == 20) s.until(9.5).tap(card);
  return s.wait(0.5);
}

const json& jigsaw_layout(int n) {
  static std::map<int, json> layouts;
  auto it = layouts.find(n);
  if (it == layouts.end()) {
    Script s;
    open_jigsaw(s, n).dump("open");
    const Play p = play(s);
    it = layouts.emplace(n, p.at("open")).first;
  }
  // Callers may keep this reference, since std::map leaves its entries in place when another case
  // is added.
  return it->second;
}

Spot pick_spot(const json& layout, int k) {
  const Box own = box_of(layout, loose(k));
  // From near the lower left corner inwards: the first point no higher part covers.
  for (double f = 0.1; f < 0.95; f += 0.05) {
    for (double g = 0.1; g < 0.95; g += 0.05) {
      const Spot p{own.x0 + f * own.width(), own.y0 + g * own.height()};
      bool covered = false;
      // Part 5 has none above it, so its first point, a tenth in from the corner, is taken.
      for (int m = k + 1; m <= 5 && !covered; ++m) covered = box_of(layout, loose(m)).holds(p);
      if (!covered) return p;
    }
  }
  ADD_FAILURE() << loose(k) << " has no point of its own to pick";
  // ADD_FAILURE does not stop the test, so the caller's script carries on with a default Spot.
  return {};
}

Script& drag_part(Script& s, const json& layout, int k, Spot to) {
  return s.down(pick_spot(layout, k)).move(to).up(to);
}

Script& place_part(Script& s, const json& layout, int k) {
  return drag_part(s, layout, k, box_of(layout, target(k)).centre());
}

Script& place_parts(Script& s, const json& layout, const std::vector<int>& order) {
  for (int k : order) place_part(s, layout, k);
  return s;
}

::testing::AssertionResult placed(const json& dump, const json& layout, int k) {
  const json& t = simtest::node(dump, target(k));
  const Spot place = box_of(layout, target(k)).centre();
  // The hidden target already sits at its place in the opening layout, so position alone would not
  // prove a placement.
  if (!t.at("visible").get<bool>())
    return ::testing::AssertionFailure() << target(k) << " is still hidden";
  if (auto r = at_spot(dump, target(k), place); !r) return r;
  return at_spot(dump, loose(k), kPark);
}

::testing::AssertionResult loose_at(const json& dump, int k, Spot spot) {
  if (simtest::node(dump, target(k)).at("visible").get<bool>())
    return ::testing::AssertionFailure() << target(k) << " shows: the part was placed";
  return at_spot(dump, loose(k), spot);
}

Script& solve_jigsaw(Script& s, int n, const std::vector<int>& order, Spot card) {
  open_jigsaw(s, n, card);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The wait comes before each later part, never after the last: five parts make four waits, 6
    // s.
    if (i > 0) s.wait(1.5);
    place_part(s, jigsaw_layout(n), order[i]);
  }
  return s;
}

}  // namespace casetest
