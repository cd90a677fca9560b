// The torn jigsaw evidence: straight cuts between the five parts, torn along a small wave.
// The rectangles are chosen so that every part, centred on its target place, keeps its box
// clear of its own place at its loose start point.
#include "assets/jigsaw_cut.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace casebook::assets {
namespace {

// Evidence and pieces of case 15: two columns of two, and a strip on the right.
const JigsawCut kCut15{15,
                       {400, 358, 632, 468},
                       {{{400, 412, 490, 468},
                         {400, 358, 490, 412},
                         {490, 412, 590, 468},
                         {490, 358, 590, 412},
                         {590, 358, 632, 468}}}};

// Evidence and pieces of case 20, centred on the board: two across the top, one on the
// lower left, two stacked on the lower right.
const JigsawCut kCut20{20,
                       {412, 284, 612, 484},
                       {{{412, 420, 510, 484},
                         {510, 420, 612, 484},
                         {412, 284, 500, 420},
                         {500, 340, 612, 420},
                         {500, 284, 612, 340}}}};

// A triangle wave between -2 and 2 with a period of 16 cells: the tear's offset.
int tear(int t) {
  const int v = ((t % 16) + 16) % 16;
  return (v < 8 ? v : 16 - v) / 2 - 2;
}

}  // namespace

const JigsawCut& jigsaw_cut(int case_number) {
  if (case_number == 15) return kCut15;
  if (case_number == 20) return kCut20;
  throw std::out_of_range("case " + std::to_string(case_number) + " has no jigsaw");
}

int piece_owner(const JigsawCut& cut, int x, int y) {
  const CellRect& e = cut.evidence;
  const int tx = std::clamp(x + tear(y), e.x0, e.x1 - 1);
  const int ty = std::clamp(y + tear(x + 5), e.y0, e.y1 - 1);
  for (int k = 0; k < 5; ++k) {
    if (cut.pieces[k].contains(tx, ty)) return k;
  }
  return 0;  // unreachable while the pieces tile the evidence
}

CellRect part_box(const JigsawCut& cut, int k, engine::Point target) {
  const int tx = int(std::lround(target.x)), ty = int(std::lround(target.y));
  int half_w = 0, half_h = 0;
  const CellRect& e = cut.evidence;
  for (int y = e.y0; y < e.y1; ++y) {
    for (int x = e.x0; x < e.x1; ++x) {
      if (piece_owner(cut, x, y) != k) continue;
      half_w = std::max({half_w, tx - x, x + 1 - tx});
      half_h = std::max({half_h, ty - y, y + 1 - ty});
    }
  }
  return {tx - half_w, ty - half_h, tx + half_w, ty + half_h};
}

}  // namespace casebook::assets
