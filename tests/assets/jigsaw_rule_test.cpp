// The jigsaw start rule counts boxes that only share an edge as overlapping.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace casebook::assets
