// The evidence jigsaw's mechanics, the same in cases 15 and 20: picking a part, carrying it
// by its centre, dropping it over its own place and nowhere else.
#include <gtest/gtest.h>

#include "cases/case_content.h"
#include "tests/cases/jigsaw_play.h"

namespace casetest {
namespace {

using simtest::effects;
using simtest::node;

class Jigsaw : public ::testing::TestWithParam<int> {
 protected:
  int n() const { return GetParam(); }
  const json& layout() const { return jigsaw_layout(n()); }
};

std::string case_name(const ::testing::TestParamInfo<int>& info) {
  return "case_" + std::to_string(info.param);
}

TEST_P(Jigsaw, OpensWithTheBoardTheHiddenTargetsAndTheLooseParts) {
  const casebook::JigsawContent& j = *casebook::case_content(n()).jigsaw;
  const json& d = layout();
  EXPECT_TRUE(at_spot(d, "scan_panel", kCentre));
  EXPECT_TRUE(at_spot(d, "jigsaw_title", {512, 615}));
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(loose_at(d, k, {j.starts[k - 1].x, j.starts[k - 1].y}));
    EXPECT_TRUE(node(d, loose(k)).at("visible").get<bool>());
    EXPECT_TRUE(at_spot(d, target(k), {j.targets[k - 1].x, j.targets[k - 1].y}));
    EXPECT_EQ(box_of(d, loose(k)).width(), box_of(d, target(k)).width());
    EXPECT_EQ(box_of(d, loose(k)).height(), box_of(d, target(k)).height());
  }
}

// Let go away from its place, a part stays where it was dropped and stays picked: the next
// touch, wherever it begins, carries it again by its centre.
TEST_P(Jigsaw, PartReleasedAwayStaysPickedAndTheNextDragAnywhereMovesIt) {
  const int k = 3;
  const Spot grip = pick_spot(layout(), k);
  const Spot away{200, 600}, again{150, 200};
  ASSERT_FALSE(box_of(layout(), loose(k)).centred_on(away).overlaps(box_of(layout(), target(k))));
  ASSERT_FALSE(box_of(layout(), loose(k)).centred_on(again).overlaps(box_of(layout(), target(k))));
  Script s;
  open_jigsaw(s, n()).flush();
  s.down(grip).dump("down").move(away).dump("moved").up(away).dump("released");
  s.wait(1).down(kNowhere).dump("down again").move(again).dump("moved again").up(again);
  s.down(kNowhere).move(box_of(layout(), target(k)).centre()).up(kNowhere).dump("placed");
  const Play p = play(s);

  EXPECT_EQ(effects(p.at("down")), std::vector<std::string>{"click 2.mp3"});
  EXPECT_TRUE(loose_at(p.at("down"), k, box_of(layout(), loose(k)).centre()));
  // The part's centre jumps to the finger, not the point that was gripped.
  EXPECT_TRUE(loose_at(p.at("moved"), k, away));
  EXPECT_TRUE(loose_at(p.at("released"), k, away));
  EXPECT_TRUE(effects(p.at("released")).empty());
  EXPECT_TRUE(effects(p.at("down again")).empty()) << "a touch on nothing picks nothing";
  EXPECT_TRUE(loose_at(p.at("moved again"), k, again));
  for (int other : {1, 2, 4, 5})
    EXPECT_TRUE(loose_at(p.at("moved again"), other, box_of(layout(), loose(other)).centre()));
  // Ended away from the place, but the part was moved over it and drops where it is.
  EXPECT_TRUE(placed(p.at("placed"), layout(), k));
  EXPECT_TRUE(effects(p.at("placed")).empty()) << "a snap is silent";
}

// Picking a part lets go of the one picked before, which stays where it was left.
TEST_P(Jigsaw, PickingAnotherPartLetsGoOfTheFirst) {
  const Spot first_spot{150, 600}, second_spot{150, 250}, later{880, 250};
  Script s;
  open_jigsaw(s, n());
  drag_part(s, layout(), 1, first_spot).flush();
  s.down(pick_spot(layout(), 2)).dump("picked").move(second_spot).up(second_spot);
  s.down(kNowhere).move(later).up(later).dump("moved");
  const Play p = play(s);

  EXPECT_EQ(effects(p.at("picked")), std::vector<std::string>{"click 2.mp3"});
  EXPECT_TRUE(loose_at(p.at("moved"), 1, first_spot));
  EXPECT_TRUE(loose_at(p.at("moved"), 2, later));
}

// Where loose parts overlap, a touch picks the highest-numbered one.
TEST_P(Jigsaw, TouchOnOverlappingPartsPicksTheHigherNumber) {
  // Part 4 is left lying over part 2's start; the touch at part 2's centre holds both.
  const Spot over = box_of(layout(), loose(2)).centre();
  ASSERT_FALSE(box_of(layout(), loose(4)).centred_on(over).overlaps(box_of(layout(), target(4))));
  Script s;
  open_jigsaw(s, n());
  drag_part(s, layout(), 4, over).flush();
  s.down(over).dump("picked").move({150, 600}).up({150, 600}).dump("moved");
  const Play p = play(s);

  EXPECT_EQ(plays(p.at("picked"), "click 2.mp3"), 2) << "one click per part under the touch";
  EXPECT_TRUE(loose_at(p.at("moved"), 4, {150, 600}));
  EXPECT_TRUE(loose_at(p.at("moved"), 2, over));
}

// A part is tried only against its own place: dropped square on another part's place it
// stays loose there, and that place stays empty.
TEST_P(Jigsaw, PartOverAnotherPartsPlaceDoesNotSnap) {
  int part = 0, place = 0;
  for (int k = 1; k <= 5 && !part; ++k)
    for (int m = 1; m <= 5 && !part; ++m)
      if (m != k && !box_of(layout(), loose(k))
                         .centred_on(box_of(layout(), target(m)).centre())
                         .overlaps(box_of(layout(), target(k)))) {
        part = k;
        place = m;
      }
  ASSERT_NE(part, 0) << "no part clears its own place when laid on another's";
  const Spot other_place = box_of(layout(), target(place)).centre();
  Script s;
  open_jigsaw(s, n());
  drag_part(s, layout(), part, other_place).dump("dropped");
  const Play p = play(s);

  EXPECT_TRUE(loose_at(p.at("dropped"), part, other_place)) << "part " << part;
  EXPECT_FALSE(node(p.at("dropped"), target(place)).at("visible").get<bool>());
}

// The snap counts boxes that share only an edge or a corner, and nothing further out. Each
// part is dropped just clear of its place first, then touching it; the fifth completes.
TEST_P(Jigsaw, EdgeOnlyOverlapSnapsAndHalfAPointOffDoesNot) {
  struct Drop {
    double dx, dy;  // offset of the part's centre from its place's, in part widths/heights
    double pad;     // extra design units outwards
  };
  const Drop snaps[5] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {1, 1, 0}};
  Script s;
  open_jigsaw(s, n());
  std::vector<Spot> clear_spots, edge_spots;
  for (int k = 1; k <= 5; ++k) {
    const Box place = box_of(layout(), target(k));
    const Drop& d = snaps[k - 1];
    const Spot edge{place.centre().x + d.dx * place.width(),
                    place.centre().y + d.dy * place.height()};
    const Spot clear{edge.x + d.dx * 0.5, edge.y + d.dy * 0.5};
    clear_spots.push_back(clear);
    edge_spots.push_back(edge);
    drag_part(s, layout(), k, clear).dump("clear " + std::to_string(k));
    s.down(kNowhere).move(edge).up(edge).dump("edge " + std::to_string(k));
  }
  const Play p = play(s);

  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(loose_at(p.at("clear " + std::to_string(k)), k, clear_spots[k - 1]));
    EXPECT_TRUE(placed(p.at("edge " + std::to_string(k)), layout(), k));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Jigsaw, ::testing::Values(15, 20), case_name);

}  // namespace
}  // namespace casetest
