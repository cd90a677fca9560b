// How the drawn pack hides each room's five targets: smaller than the decoys, partly under a
// piece of the room, near a look-alike, never the room's own colour, and all on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "assets/generate.h"
#include "assets/pack_drawn.h"
#include "cases/case_content.h"
#include "pack_fixture.h"

namespace casebook::assets {
namespace {

// Works out where each case's targets lie and how they are drawn, then measures them against the
// room, its decoys and the generated pack files. Cases count from 1. Within a case, targets 0 to 3
// are the clues and 4 is the evidence, and the emoji, point and file helpers share that numbering.
// Pixel checks go through corner(), which turns a target's point into the top left pixel of its
// box, so that box pixel (x, y) is room pixel (bx + x, by + y).
constexpr int kBarRow = 768 - 100;  // the item bar's first row

bool opaque(const Image& img, int x, int y) {
  return img.at(x, y).a >= 128;
}

// The larger side of the box around the opaque pixels of `img`; 0 when it has none.
int ink_side(const Image& img) {
  // The box starts inside out, so the first opaque pixel sets all four edges, and x1 stays -1 if
  // there is none.
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      if (!opaque(img, x, y)) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  // Both edges are inclusive, hence the + 1: opaque columns 3 to 7 are 5 wide.
  return x1 < 0 ? 0 : std::max(x1 - x0 + 1, y1 - y0 + 1);
}

std::string target_emoji(int n, int k) {
  return k < 4 ? case_art(n).objects[k].emoji : case_art(n).evidence.emoji;
}

engine::Point target_point(int n, int k) {
  const CaseContent& c = case_content(n);
  return k < 4 ? c.clue_points[k] : c.evidence_point;
}

std::string target_file(int n, int k) {
  const CaseContent& c = case_content(n);
  return k < 4 ? c.clues[k] : c.evidence;
}

// The top left pixel of target k's item box in the room.
std::pair<int, int> corner(int n, int k) {
  const engine::Point p = target_point(n, k);
  const float half = item_side(n) / 2;
  // Points measure y upwards from the bottom of a 768 high screen, while pixel rows count down.
  // With a side of 60, a point at (100, 700) gives column 70 and row 768 - 700 - 30 = 38.
  return {int(std::lround(p.x - half)), int(std::lround(768 - p.y - half))};
}

// Straight-line distance between two colours in RGB: differences of 3, 4 and 0 give 5.
float distance(double r, double g, double b, double r2, double g2, double b2) {
  return float(std::sqrt((r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2)));
}

class Hidden : public ::testing::Test {
 protected:
  Hidden() : painters(default_tools().font, default_tools().emoji) {}
  Painters painters;
};

TEST_F(Hidden, EveryTargetsInkLiesOnTheScreenAboveTheBar) {
  for (int n = 1; n <= kCaseCount; ++n) {
    for (int k = 0; k < 5; ++k) {
      const Image item = testing::read_picture(testing::generated_pack() / target_file(n, k));
      const auto [bx, by] = corner(n, k);
      int outside = 0, inked = 0;
      for (int y = 0; y < item.height; ++y) {
        for (int x = 0; x < item.width; ++x) {
          // Stricter than opaque(): even a faint pixel counts as ink here.
          if (item.at(x, y).a == 0) continue;
          ++inked;
          const int col = bx + x, row = by + y;
          // Adds 1 when any bound is broken. Rows from 668 down belong to the item bar, so they
          // count as off the screen.
          outside += col < 0 || col >= 1024 || row < 0 || row >= kBarRow;
        }
      }
      EXPECT_EQ(outside, 0) << target_file(n, k);
      // Without this, a wholly clear picture would pass the check above.
      EXPECT_GT(inked, 0) << target_file(n, k);
    }
  }
}

TEST_F(Hidden, EachRoomHidesTwoSmallTwoCoveredAndThreeNearALookAlike) {
  for (int n = 1; n <= kCaseCount; ++n) {
    const int side = int(item_side(n));
    const std::vector<Decoy> decoys = room_decoys(n);
    std::vector<int> decoy_sides;
    for (const Decoy& d : decoys) {
      decoy_sides.push_back(
          ink_side(painters.emoji.fitted(d.emoji, int(d.box.size.width * 0.86f))));
    }
    ASSERT_FALSE(decoy_sides.empty());
    // Puts only the middle element in its sorted place, which is enough for a median. With 8
    // decoys it is index 4, the fifth smallest.
    std::nth_element(decoy_sides.begin(), decoy_sides.begin() + decoy_sides.size() / 2,
                     decoy_sides.end());
    const int median = decoy_sides[decoy_sides.size() / 2];
    // Drawn afresh rather than read from the pack, because the covers are compared pixel for pixel
    // below and the files hold fewer colours.
    const Image room = room_picture(n, painters);
    std::set<std::string> own;
    for (int k = 0; k < 5; ++k) own.insert(target_emoji(n, k));

    int small = 0, covered = 0, near_like = 0;
    for (int k = 0; k < 5; ++k) {
      const Target t = target(n, k, painters);
      // The loops below run to side in both directions, so the picture has to be that wide.
      ASSERT_EQ(t.picture.width, side);
      // With a median decoy of 50, a target counts as small up to 30.
      small += ink_side(t.thing) <= 0.6 * median;
      long ink = 0, hidden = 0;
      const auto [bx, by] = corner(n, k);
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
          ink += opaque(t.thing, x, y);
          hidden += opaque(t.thing, x, y) && opaque(t.cover, x, y);
          // The room draws the same cover where the item's picture has it.
          if (t.cover.at(x, y).a == 255) {
            EXPECT_EQ(room.at(bx + x, by + y), t.cover.at(x, y))
                << target_file(n, k) << " at " << x << ", " << y;
          }
        }
      }
      ASSERT_GT(ink, 0) << target_file(n, k);
      EXPECT_LE(hidden * 2, ink) << target_file(n, k) << " is more than half hidden";
      // Whole-number form of one fifth to one half hidden: with 1000 ink pixels, 200 to 500
      // covered ones count.
      covered += hidden * 5 >= ink && hidden * 2 <= ink;
      const char* like = look_alike(target_emoji(n, k));
      // Ends this target's turn, so only look-alike checks may follow this line.
      if (like == nullptr) continue;
      EXPECT_NE(like, target_emoji(n, k));
      const engine::Point p = target_point(n, k);
      for (const Decoy& d : decoys) {
        const float dx = d.box.origin.x + d.box.size.width / 2 - p.x;
        const float dy = d.box.origin.y + d.box.size.height / 2 - p.y;
        // Compares squares to avoid a root; a decoy 120 across and 160 up is exactly 200 away and
        // still counts.
        if (d.emoji == like && dx * dx + dy * dy <= 200.0f * 200.0f) {
          // A look-alike that is itself one of the case's targets would leave the player two
          // right-looking answers.
          EXPECT_EQ(own.count(d.emoji), 0u) << "case " << n;
          ++near_like;
        }
      }
    }
    EXPECT_GE(small, 2) << "case " << n << ": median decoy " << median;
    EXPECT_GE(covered, 2) << "case " << n;
    EXPECT_GE(near_like, 3) << "case " << n;
  }
}

// Neither size nor turn, tint or cover marks a target: the decoys come in the targets' spread.
TEST_F(Hidden, DecoysComeInTheSpreadOfSizesTurnsTintsAndCoversOfTheTargets) {
  for (int n = 1; n <= kCaseCount; ++n) {
    const std::vector<Decoy> decoys = room_decoys(n);
    std::vector<int> decoy_sides, target_sides, all;
    for (const Decoy& d : decoys) {
      decoy_sides.push_back(
          ink_side(painters.emoji.fitted(d.emoji, int(d.box.size.width * 0.86f))));
    }
    float turn = 0, tint = 0;
    int covered = 0;
    for (int k = 0; k < 5; ++k) {
      target_sides.push_back(ink_side(target(n, k, painters).thing));
      const Hiding h = hiding(n, k);
      turn = std::max(turn, std::fabs(h.angle));
      tint = std::max(tint, h.tint);
      covered += h.covered;
    }
    all = decoy_sides;
    all.insert(all.end(), target_sides.begin(), target_sides.end());
    std::sort(all.begin(), all.end());
    // The median is taken over decoys and targets together here, unlike the test above, which uses
    // decoys alone.
    const double small = 0.6 * all[all.size() / 2];
    auto count_small = [&](const std::vector<int>& v) {
      return std::count_if(v.begin(), v.end(), [&](int x) { return x <= small; });
    };
    EXPECT_GE(count_small(decoy_sides), count_small(target_sides))
        << "case " << n << ": room median " << all[all.size() / 2];
    EXPECT_LE(*std::min_element(decoy_sides.begin(), decoy_sides.end()),
              *std::min_element(target_sides.begin(), target_sides.end()))
        << "case " << n << ": the smallest thing is a target";
    // As many decoys as targets turned as far, tinted as much and partly covered.
    auto decoys_with = [&](auto has) { return std::count_if(decoys.begin(), decoys.end(), has); };
    // The bar is half the largest turn among the targets, in either direction: if that is 20, five
    // decoys must be turned by 10 or more.
    EXPECT_GE(decoys_with([&](const Decoy& d) { return std::fabs(d.angle) >= 0.5f * turn; }), 5)
        << "case " << n;
    EXPECT_GE(decoys_with([&](const Decoy& d) { return d.tint >= 0.5f * tint; }), 5)
        << "case " << n;
    // At least two covered decoys are required even if fewer targets are covered.
    EXPECT_GE(decoys_with([](const Decoy& d) { return d.covered; }), std::max(covered, 2))
        << "case " << n;
  }
}

// The files as the game shows them: the room's file and each item's file agree wherever a
// piece of the room covers the item, though both are held in fewer colours than drawn.
TEST_F(Hidden, TheRoomFileAndItsItemFilesShowTheSameCover) {
  for (int n = 1; n <= kCaseCount; ++n) {
    const Image room = testing::read_picture(testing::generated_pack() / case_content(n).bg);
    ASSERT_EQ(room.width, 1024);
    long covered = 0;
    for (int k = 0; k < 5; ++k) {
      const Image item = testing::read_picture(testing::generated_pack() / target_file(n, k));
      const Image cover = target(n, k, painters).cover;
      const auto [bx, by] = corner(n, k);
      long differ = 0;
      for (int y = 0; y < item.height; ++y) {
        for (int x = 0; x < item.width; ++x) {
          // Only fully opaque cover pixels are compared, since a partly clear one lets what lies
          // beneath show through.
          if (cover.at(x, y).a != 255) continue;
          ++covered;
          // Counted and checked once after the loops, so a mismatch gives one failure per file
          // instead of one per pixel.
          differ += !(room.at(bx + x, by + y) == item.at(x, y));
        }
      }
      EXPECT_EQ(differ, 0) << target_file(n, k);
    }
    // Keeps the comparison from passing merely because no cover pixel was found.
    EXPECT_GT(covered, 0) << "case " << n;
  }
}

TEST_F(Hidden, NoTargetTakesTheColourOfTheRoomBehindIt) {
  for (int n = 1; n <= kCaseCount; ++n) {
    const Image room = room_picture(n, painters);
    const int side = int(item_side(n));
    for (int k = 0; k < 5; ++k) {
      const Target t = target(n, k, painters);
      const auto [bx, by] = corner(n, k);
      double r = 0, g = 0, b = 0, rr = 0, rg = 0, rb = 0;
      long ink = 0, behind = 0;
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
          const int col = bx + x, row = by + y;
          // Pixels of the box beyond the room picture have nothing behind them and are left out of
          // both averages.
          if (col < 0 || col >= 1024 || row < 0 || row >= 768) continue;
          const Colour c = room.at(col, row);
          // The background average takes the whole box, including pixels under the thing and its
          // cover.
          rr += c.r, rg += c.g, rb += c.b, ++behind;
          // The target's average takes only the ink a player can see: opaque and not under the
          // cover.
          if (!opaque(t.thing, x, y) || opaque(t.cover, x, y)) continue;
          const Colour q = t.thing.at(x, y);
          r += q.r, g += q.g, b += q.b, ++ink;
        }
      }
      // Also guards the divisions by ink below.
      ASSERT_GT(ink, 0) << target_file(n, k);
      // Compares the two mean colours. Means that differ by 24 in red and 32 in green are exactly
      // 40 apart, which just passes.
      EXPECT_GE(distance(r / ink, g / ink, b / ink, rr / behind, rg / behind, rb / behind), 40.0f)
          << target_file(n, k);
    }
  }
}

}  // namespace
}  // namespace casebook::assets
