// How the placeholder pack tears the jigsaw evidence of cases 15 and 20 into five parts.
// Design cells: cell (x, y) is the unit square [x, x+1) x [y, y+1) of the design space.
#pragma once

#include <array>

#include "engine/geometry.h"

namespace casebook::assets {

// Cells [x0, x1) x [y0, y1).
struct CellRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

struct JigsawCut {
  int case_number = 0;
  CellRect evidence;               // the whole evidence, as the five parts form it on the board
  std::array<CellRect, 5> pieces;  // straight cuts; the tear waves a little around them
};

// The cut of case 15 or case 20; throws std::out_of_range for other cases.
const JigsawCut& jigsaw_cut(int case_number);

// Which part (0..4) owns evidence cell (x, y); the cell must lie in the evidence.
int piece_owner(const JigsawCut& cut, int x, int y);

// The cells that part k's image covers when centred on its target: the smallest box centred
// there that holds every cell of the piece (even width and height).
CellRect part_box(const JigsawCut& cut, int k, engine::Point target);

}  // namespace casebook::assets
