// The drawn pack: rooms whose decoys leave every item findable, things that the colour font
// draws, and suspect cards that look alike but for the person.
#include "assets/pack_drawn.h"

#include <gtest/gtest.h>

#include <set>

#include "assets/generate.h"
#include "cases/case_content.h"
#include "pack_fixture.h"

namespace casebook::assets {
namespace {

// The design points of Table A of case `n`: the four objects, the evidence and its badge.
std::vector<engine::Point> item_points(int n) {
  const CaseContent& c = case_content(n);
  std::vector<engine::Point> points(c.clue_points.begin(), c.clue_points.end());
  points.push_back(c.evidence_point);
  points.push_back(c.badge_point);
  return points;
}

std::set<std::string> own_things(int n) {
  const CaseArt& art = case_art(n);
  std::set<std::string> own{art.evidence.emoji};
  for (const Thing& t : art.objects) own.insert(t.emoji);
  return own;
}

TEST(DrawnPack, EachCaseHasFiveDifferentThingsAndTwoDifferentSuspects) {
  for (int n = 1; n <= kCaseCount; ++n) {
    EXPECT_EQ(own_things(n).size(), 5u) << "case " << n;
    EXPECT_STRNE(case_art(n).criminal.emoji, case_art(n).suspect.emoji) << "case " << n;
    EXPECT_STRNE(case_art(n).criminal.name, case_art(n).suspect.name) << "case " << n;
  }
}

TEST(DrawnPack, EachBarIconShowsTheThingOfItsItem) {
  for (int n = 1; n <= kCaseCount; ++n) {
    const CaseContent& c = case_content(n);
    const CaseArt& art = case_art(n);
    for (int k = 0; k < 4; ++k) {
      EXPECT_STREQ(thing_shown(n, c.clues[k]).emoji, art.objects[k].emoji) << c.clues[k];
      EXPECT_STREQ(thing_shown(n, c.clue_icons[k]).emoji, art.objects[k].emoji) << c.clue_icons[k];
    }
    EXPECT_STREQ(thing_shown(n, c.evidence).emoji, art.evidence.emoji) << c.evidence;
    EXPECT_STREQ(thing_shown(n, c.evidence_icon).emoji, art.evidence.emoji) << c.evidence_icon;
    EXPECT_THROW(thing_shown(n, c.bg), std::invalid_argument);
  }
}

TEST(DrawnPack, DecoysAreNoneOfTheCasesThingsAndLeaveEveryItemClear) {
  for (int n = 1; n <= kCaseCount; ++n) {
    const std::vector<Decoy> decoys = room_decoys(n);
    EXPECT_GE(decoys.size(), 24u) << "case " << n;
    const std::set<std::string> own = own_things(n);
    const float half = item_side(n) / 2;
    std::set<std::string> seen;
    for (const Decoy& d : decoys) {
      EXPECT_EQ(own.count(d.emoji), 0u) << "case " << n << " decoy " << d.emoji;
      EXPECT_TRUE(seen.insert(d.emoji).second) << "case " << n << " repeats " << d.emoji;
      // Inside the room, above the item bar.
      EXPECT_GE(d.box.min_x(), 0) << "case " << n;
      EXPECT_LE(d.box.max_x(), 1024) << "case " << n;
      EXPECT_GE(d.box.min_y(), 100) << "case " << n;
      EXPECT_LE(d.box.max_y(), 768) << "case " << n;
      for (const engine::Point& p : item_points(n)) {
        EXPECT_FALSE(d.box.contains(p))
            << "case " << n << " decoy " << d.emoji << " covers (" << p.x << ", " << p.y << ")";
        const engine::Rect item{{p.x - half, p.y - half}, {2 * half, 2 * half}};
        EXPECT_FALSE(d.box.intersects(item)) << "case " << n << " decoy " << d.emoji;
      }
    }
    for (std::size_t i = 0; i < decoys.size(); ++i) {
      for (std::size_t j = i + 1; j < decoys.size(); ++j) {
        EXPECT_FALSE(decoys[i].box.intersects(decoys[j].box)) << "case " << n;
      }
    }
  }
}

TEST(DrawnPack, RoomsShowTheirDecoysButNothingUnderAnItem) {
  const Tools tools = default_tools();
  Painters painters(tools.font, tools.emoji);
  for (int n = 1; n <= kCaseCount; ++n) {
    const Image bare = room_picture(n, painters, false);
    const Image full = room_picture(n, painters, true);
    ASSERT_EQ(full.width, 1024);
    ASSERT_EQ(full.height, 768);
    EXPECT_NE(bare.rgba, full.rgba) << "case " << n << " shows no decoy";
    const int half = int(item_side(n) / 2);
    for (const engine::Point& p : item_points(n)) {
      const int cx = int(p.x), row = 768 - int(p.y);
      int changed = 0;
      for (int y = std::max(0, row - half); y < std::min(768, row + half); ++y) {
        for (int x = std::max(0, cx - half); x < std::min(1024, cx + half); ++x) {
          changed += !(bare.at(x, y) == full.at(x, y));
        }
      }
      EXPECT_EQ(changed, 0) << "case " << n << " at (" << p.x << ", " << p.y << ")";
    }
  }
}

TEST(DrawnPack, EveryEmojiOfTheTablesIsOneColourGlyph) {
  EmojiPainter emoji(default_tools().emoji);
  for (const std::string& e : every_emoji()) {
    const Image* g = nullptr;
    ASSERT_NO_THROW(g = &emoji.glyph(e)) << e;
    int opaque = 0;
    for (std::size_t i = 3; i < g->rgba.size(); i += 4) opaque += g->rgba[i] >= 128;
    EXPECT_GT(opaque, 2000) << e;  // most of a 128 x 128 picture at the font's size
  }
  EXPECT_THROW(emoji.glyph("🔑🔑"), std::runtime_error);  // two glyphs are no one thing
  EXPECT_THROW(emoji.glyph("A"), std::runtime_error);   // not in the font: drawn blank
}

TEST(DrawnPack, SuspectCardsDifferOnlyInThePerson) {
  for (int n = 1; n <= kCaseCount; ++n) {
    const CaseContent& c = case_content(n);
    const Image guilty = testing::read_picture(testing::generated_pack() / c.criminal_card);
    const Image innocent = testing::read_picture(testing::generated_pack() / c.suspect_card);
    ASSERT_EQ(guilty.width, innocent.width);
    ASSERT_EQ(guilty.height, innocent.height);
    auto rows_equal = [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < guilty.width; ++x) {
          if (!(guilty.at(x, y) == innocent.at(x, y))) return false;
        }
      }
      return true;
    };
    // The same heading, frame and call to tap; a different face and name between.
    EXPECT_TRUE(rows_equal(0, 62)) << "case " << n;
    EXPECT_TRUE(rows_equal(guilty.height - 12, guilty.height)) << "case " << n;
    EXPECT_FALSE(rows_equal(62, guilty.height - 12)) << "case " << n;
  }
}

}  // namespace
}  // namespace casebook::assets
