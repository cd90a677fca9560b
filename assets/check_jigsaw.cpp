// Jigsaw rules on the decoded part pictures, one design cell per pixel.
#include "assets/check_jigsaw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace casebook::assets {
namespace {

using engine::Point;
using engine::Rect;

constexpr int kOpaque = 128;         // alpha from which a pixel belongs to its part
constexpr double kMaxMeanDiff = 12;  // mean colour difference allowed against the full evidence

// A picture of `w` x `h` centred on `p`: its box, and the design cell of its pixels.
struct Layout {
  int x0, y_top;  // cell column of pixel column 0; one above the cell row of pixel row 0
  Rect rect;
  Layout(Point p, int w, int h)
      : x0(int(std::floor(p.x - w / 2.0f))),
        y_top(int(std::floor(p.y + h / 2.0f))),
        rect{{p.x - w / 2.0f, p.y - h / 2.0f}, {float(w), float(h)}} {}
  int cell_x(int col) const { return x0 + col; }
  int cell_y(int row) const { return y_top - 1 - row; }
};

// The decoded pixels of `file`, or null when it did not decode.
const Image* find(const PictureMap& pictures, const std::string& file) {
  auto it = pictures.find(file);
  return it == pictures.end() || it->second.rgba.empty() ? nullptr : &it->second;
}

// Cell counts over a rectangle of the design space.
struct Grid {
  int x0, y0, w, h;
  std::vector<std::uint8_t> count;  // parts covering the cell
  std::vector<std::int8_t> owner;   // the first part covering it
  std::vector<Colour> colour;       // that part's pixel there
  Grid(int gx0, int gy0, int gx1, int gy1)
      : x0(gx0),
        y0(gy0),
        w(gx1 - gx0),
        h(gy1 - gy0),
        count(std::size_t(w) * h),
        owner(count.size(), -1),
        colour(count.size()) {}
  std::size_t index(int x, int y) const { return std::size_t(y - y0) * w + (x - x0); }
};

// A point as "(x, y)" for reports.
std::string where(Point p) {
  char text[48];
  std::snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
  return text;
}

// A point of part k's start box inside the window and outside every higher part's box.
bool pickable(const std::array<Rect, 5>& starts, int k) {
  const Rect& r = starts[k];
  for (float y = r.min_y(); y <= r.max_y(); y += 1) {
    for (float x = r.min_x(); x <= r.max_x(); x += 1) {
      const Point p{x, y};
      if (x < 0 || y < 0 || x > 1024 || y > 768) continue;
      bool covered = false;
      for (int m = k + 1; m < 5 && !covered; ++m) covered = starts[m].contains(p);
      if (!covered) return true;
    }
  }
  return false;
}

}  // namespace

void check_jigsaw(const PictureMap& pictures, const CaseContent& c, std::vector<Shortfall>& out) {
  const JigsawContent& j = *c.jigsaw;
  std::array<const Image*, 5> parts{};
  std::array<Rect, 5> starts{};
  for (int k = 0; k < 5; ++k) {
    parts[k] = find(pictures, j.parts[k]);
    if (!parts[k]) return;  // reported by the file checks
    const Layout place(j.targets[k], parts[k]->width, parts[k]->height);
    const Layout start(j.starts[k], parts[k]->width, parts[k]->height);
    starts[k] = start.rect;
    if (start.rect.intersects(place.rect)) {
      out.push_back({j.parts[k], "loose part at its start " + where(j.starts[k]) +
                                     " already overlaps its place " + where(j.targets[k])});
    }
  }
  for (int k = 0; k < 5; ++k) {
    if (!pickable(starts, k)) {
      out.push_back({j.parts[k], "loose part at " + where(j.starts[k]) +
                                     " cannot be picked: higher-numbered parts cover it"});
    }
  }

  // Every opaque pixel of every part, at its place.
  float gx0 = 1e9f, gy0 = 1e9f, gx1 = -1e9f, gy1 = -1e9f;
  for (int k = 0; k < 5; ++k) {
    const Rect r = Layout(j.targets[k], parts[k]->width, parts[k]->height).rect;
    gx0 = std::min(gx0, r.min_x());
    gy0 = std::min(gy0, r.min_y());
    gx1 = std::max(gx1, r.max_x());
    gy1 = std::max(gy1, r.max_y());
  }
  Grid grid(int(std::floor(gx0)) - 1, int(std::floor(gy0)) - 1, int(std::ceil(gx1)) + 1,
            int(std::ceil(gy1)) + 1);
  std::array<std::array<int, 5>, 5> shared{};
  for (int k = 0; k < 5; ++k) {
    const Image& img = *parts[k];
    const Layout lay(j.targets[k], img.width, img.height);
    for (int row = 0; row < img.height; ++row) {
      for (int col = 0; col < img.width; ++col) {
        const Colour px = img.at(col, row);
        if (px.a < kOpaque) continue;
        const std::size_t i = grid.index(lay.cell_x(col), lay.cell_y(row));
        if (grid.count[i] == 0) {
          grid.owner[i] = std::int8_t(k);
          grid.colour[i] = px;
        } else {
          ++shared[grid.owner[i]][k];
        }
        ++grid.count[i];
      }
    }
  }
  for (int a = 0; a < 5; ++a) {
    for (int b = a + 1; b < 5; ++b) {
      const int n = shared[a][b] + shared[b][a];
      if (n > 0) {
        out.push_back({j.parts[a], "jigsaw parts overlap at their places: " + j.parts[a] + " and " +
                                       j.parts[b] + " share " + std::to_string(n) + " px"});
      }
    }
  }

  // The evidence the parts must form: the full evidence picture on the board where the case
  // has one, else the smallest rectangle around the parts' pixels.
  const Image* full = j.full_evidence.empty() ? nullptr : find(pictures, j.full_evidence);
  if (!j.full_evidence.empty() && !full) return;
  int ex0 = grid.x0 + grid.w, ey0 = grid.y0 + grid.h, ex1 = grid.x0, ey1 = grid.y0;
  std::optional<Layout> full_layout;
  if (full) {
    full_layout.emplace(j.board_point, full->width, full->height);
    ex0 = full_layout->x0;
    ex1 = ex0 + full->width;
    ey1 = full_layout->y_top;
    ey0 = ey1 - full->height;
  } else {
    for (int y = grid.y0; y < grid.y0 + grid.h; ++y) {
      for (int x = grid.x0; x < grid.x0 + grid.w; ++x) {
        if (grid.count[grid.index(x, y)] == 0) continue;
        ex0 = std::min(ex0, x);
        ey0 = std::min(ey0, y);
        ex1 = std::max(ex1, x + 1);
        ey1 = std::max(ey1, y + 1);
      }
    }
  }
  const std::string all_parts = j.parts[0] + " .. " + j.parts[4];
  // A cell belongs to the evidence when it lies in its rectangle and, where the case has a
  // full evidence picture, that picture is opaque there (a torn edge may be clear).
  auto in_evidence = [&](int x, int y) {
    if (x < ex0 || x >= ex1 || y < ey0 || y >= ey1) return false;
    return !full || full->at(x - ex0, ey1 - 1 - y).a >= kOpaque;
  };
  auto in_grid = [&](int x, int y) {
    return x >= grid.x0 && x < grid.x0 + grid.w && y >= grid.y0 && y < grid.y0 + grid.h;
  };
  long gaps = 0;
  for (int y = ey0; y < ey1; ++y) {
    for (int x = ex0; x < ex1; ++x) {
      if (in_evidence(x, y) && !(in_grid(x, y) && grid.count[grid.index(x, y)] > 0)) ++gaps;
    }
  }
  std::array<long, 5> outside{}, diff_sum{}, diff_count{};
  for (int y = grid.y0; y < grid.y0 + grid.h; ++y) {
    for (int x = grid.x0; x < grid.x0 + grid.w; ++x) {
      const std::size_t i = grid.index(x, y);
      if (grid.count[i] == 0) continue;
      const int k = grid.owner[i];
      if (!in_evidence(x, y)) {
        ++outside[k];
      } else if (full) {
        const Colour want = full->at(x - ex0, ey1 - 1 - y);
        const Colour got = grid.colour[i];
        diff_sum[k] +=
            std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b);
        diff_count[k] += 3;
      }
    }
  }
  if (gaps > 0) {
    out.push_back({all_parts, "jigsaw parts at their places leave " + std::to_string(gaps) +
                                  " px of the evidence uncovered"});
  }
  for (int k = 0; k < 5; ++k) {
    if (outside[k] > 0) {
      out.push_back({j.parts[k], std::to_string(outside[k]) + " px at its place lie outside " +
                                     j.full_evidence + " on the board"});
    }
    if (diff_count[k] > 0 && double(diff_sum[k]) / diff_count[k] > kMaxMeanDiff) {
      out.push_back(
          {j.parts[k], "does not show the part of " + j.full_evidence + " that lies at its place"});
    }
  }
  if (auto board = pictures.find(j.board); board != pictures.end()) {
    const Layout lay(j.board_point, board->second.width, board->second.height);
    const int bx0 = lay.x0, bx1 = lay.x0 + board->second.width;
    const int by1 = lay.y_top, by0 = lay.y_top - board->second.height;
    if (ex0 < bx0 || ex1 > bx1 || ey0 < by0 || ey1 > by1) {
      out.push_back(
          {j.board, "the evidence formed by " + all_parts + " does not lie on the board"});
    }
  }
}

}  // namespace casebook::assets
