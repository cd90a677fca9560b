// The jigsaw start rule counts boxes that only share an edge as overlapping.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "assets/check_jigsaw.h"
#include "pack_fixture.h"

namespace casebook::assets {
namespace {

// Case 20's part 4 starts 105 units above its place: at 105 units high its box at the start
// shares an edge with its box at the place, which already snaps.
TEST(JigsawStartRule, ASharedEdgeCountsAsOverlap) {
  const CaseContent& c = case_content(20);
  const JigsawContent& j = *c.jigsaw;
  ASSERT_EQ(j.starts[3].y - j.targets[3].y, 105);
  PictureMap pictures;
  for (const std::string& file :
       {j.parts[0], j.parts[1], j.parts[2], j.parts[3], j.parts[4], j.full_evidence, j.board}) {
    pictures[file] = testing::read_picture(testing::generated_pack() / file);
  }
  const Image part = pictures[j.parts[3]];
  const struct {
    int height;
    bool reported;
  } rows[] = {{104, false}, {105, true}, {106, true}};
  for (const auto& r : rows) {
    Image tall(part.width, r.height);
    draw_image(tall, part, 0, (r.height - part.height) / 2);
    pictures[j.parts[3]] = tall;
    std::vector<Shortfall> out;
    check_jigsaw(pictures, c, out);
    const bool reported = std::any_of(out.begin(), out.end(), [&](const Shortfall& s) {
      return s.file == j.parts[3] && s.rule.find("already overlaps its place") != std::string::npos;
    });
    EXPECT_EQ(reported, r.reported) << "height " << r.height;
  }
}

// A loose part wholly under a higher-numbered one cannot be picked where it lies.
TEST(JigsawStartRule, APartBuriedUnderAHigherPartIsReported) {
  const CaseContent& c = case_content(15);
  const JigsawContent& j = *c.jigsaw;
  PictureMap pictures;
  for (const std::string& file : j.parts) {
    pictures[file] = testing::read_picture(testing::generated_pack() / file);
  }
  // Part 2 starts at (530, 264), part 1 at (443, 254); a part 2 of 300 x 150 covers part 1.
  Image wide(300, 150);
  draw_image(wide, pictures[j.parts[1]], (300 - pictures[j.parts[1]].width) / 2,
             (150 - pictures[j.parts[1]].height) / 2);
  pictures[j.parts[1]] = wide;
  std::vector<Shortfall> out;
  check_jigsaw(pictures, c, out);
  const auto found = testing::lines(out);
  EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& l) {
    return l.rfind("part-1.png: loose part at (443, 254) cannot be picked", 0) == 0;
  })) << ::testing::PrintToString(found);
}

// The pictures of case 20's jigsaw with every pixel on a design cell that `torn` picks made
// clear, in the full evidence and in the parts alike: a ragged edge the parts still match.
PictureMap torn_case_20(const std::function<bool(int x, int y)>& torn) {
  const JigsawContent& j = *case_content(20).jigsaw;
  PictureMap pictures;
  auto clear = [&](const std::string& file, engine::Point centre) {
    Image img = testing::read_picture(testing::generated_pack() / file);
    const int x0 = int(std::floor(centre.x - img.width / 2.0f));
    const int y_top = int(std::floor(centre.y + img.height / 2.0f));
    for (int row = 0; row < img.height; ++row) {
      for (int col = 0; col < img.width; ++col) {
        if (torn(x0 + col, y_top - 1 - row)) img.set(col, row, Colour{0, 0, 0, 0});
      }
    }
    pictures[file] = img;
  };
  for (int k = 0; k < 5; ++k) clear(j.parts[k], j.targets[k]);
  clear(j.full_evidence, j.board_point);
  pictures[j.board] = testing::read_picture(testing::generated_pack() / j.board);
  return pictures;
}

// Clear pixels of the full evidence are not evidence: parts need not cover them, and a
// part that shows something there lies outside the picture.
TEST(JigsawTilingRule, TheFullEvidencesClearPixelsAreNotEvidence) {
  const CaseContent& c = case_content(20);
  const JigsawContent& j = *c.jigsaw;
  // A torn corner at the top left of the evidence, which spans cells 412..612 x 284..484.
  auto corner = [](int x, int y) { return (x - 412) + (484 - y) < 30; };
  PictureMap pictures = torn_case_20(corner);
  std::vector<Shortfall> out;
  check_jigsaw(pictures, c, out);
  EXPECT_EQ(testing::lines(out), std::vector<std::string>{});

  // Part 1 (top left) keeps its pixels on the torn corner: they lie outside the picture.
  pictures[j.parts[0]] = testing::read_picture(testing::generated_pack() / j.parts[0]);
  out.clear();
  check_jigsaw(pictures, c, out);
  const auto found = testing::lines(out);
  EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& l) {
    return l.rfind(j.parts[0] + ": ", 0) == 0 && l.find("lie outside") != std::string::npos;
  })) << ::testing::PrintToString(found);
}

}  // namespace
}  // namespace casebook::assets
