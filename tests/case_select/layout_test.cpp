// The screen as it is built: every sprite, its image, its place and its draw order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_select/select_script.h"

namespace select_test {
namespace {

// Compares the case select screen, dumped right after it opens, with a hand-built list of its
// sprites. The list and the dump are matched by index, so the order of the list is the draw order
// under test. Sprites not wanted on the first card are expected at 2000, 2000.
struct Placed {
  std::string name;
  std::string image;
  double x, y;
};

// The forty-three sprites in the order they are drawn (and created, all at z-order 0).
std::vector<Placed> built_screen() {
  // With 20 cases the list is 3 sprites, 19 more cards, 2 buttons and 19 locks, 43 in all; the
  // locks come last and so draw over the cards.
  std::vector<Placed> v{{"select_bg", "level-screen-bg.png", 512, 384},
                        {"home_button", "home-5.png", 50, 620},
                        {"case_card_1", "level-1.png", 512, 384}};
  for (int k = 2; k <= casebook::kCaseCount; ++k)
    v.push_back({card_name(k), "level-" + std::to_string(k) + ".png", 2000, 2000});
  v.push_back({"next_button", "next.png", 950, 384});
  v.push_back({"back_button", "back.png", 2000, 2000});
  for (int k = 2; k <= casebook::kCaseCount; ++k)
    v.push_back({lock_name(k), "lock.png", 2000, 2000});
  return v;
}

TEST(Layout, BuildsTheFortyThreeSpritesInOrderAtTheirPlaces) {
  const simtest::SimRun run = run_ok(open_select() + "dump\n");
  ASSERT_EQ(run.dumps.size(), 1u);
  const nlohmann::json& nodes = run.dumps[0].at("nodes");
  const std::vector<Placed> want = built_screen();
  // Asserted, not just expected, because the loop indexes both lists with the same i.
  ASSERT_EQ(nodes.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("sprite " + std::to_string(i + 1) + " " + want[i].name);
    const nlohmann::json& n = nodes[i];
    EXPECT_EQ(n.at("name"), want[i].name);
    EXPECT_EQ(n.at("kind"), "sprite");
    EXPECT_EQ(n.at("image"), want[i].image);
    EXPECT_TRUE(at(n, want[i].x, want[i].y)) << n.at("x") << "," << n.at("y");
    EXPECT_EQ(n.at("z"), 0);
    EXPECT_EQ(n.at("scale"), nlohmann::json::array({1.0, 1.0}));
    // This holds for the sprites at 2000, 2000 too: their place keeps them out of view, not this
    // flag.
    EXPECT_EQ(n.at("visible"), true);
    EXPECT_EQ(n.at("actions"), 0);
  }
}

}  // namespace
}  // namespace select_test
