// The drawn pack: rooms whose decoys leave every item findable, things that the colour font
// draws, and suspect cards that look alike but for the person.
#include "assets/pack_drawn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "assets/generate.h"
#include "assets/jigsaw_cut.h"
#include "cases/case_content.h"
#include "pack_fixture.h"

namespace casebook::assets {
namespace {

// The design points of Table A of case `n`: the four objects, the evidence and its badge.
std::vector<engine::Point> item_points(int n) {
  // These are room coordinates with y growing upwards; code that looks up pixels must flip them,
  // as the room test below does with 768 - y.
  const CaseContent& c = case_content(n);
  std::vector<engine::Point> points(c.clue_points.begin(), c.clue_points.end());
  points.push_back(c.evidence_point);
  points.push_back(c.badge_point);
  return points;
}

// The set holds strings, so emoji are compared by their text and repeats fall together: the size
// is 5 only when the evidence and the four objects all differ.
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
    // Index k ties three lists together: clues[k] in the room, clue_icons[k] in the bar and
    // objects[k] in the art. Reordering one list alone breaks this test.
    for (int k = 0; k < 4; ++k) {
      EXPECT_STREQ(thing_shown(n, c.clues[k]).emoji, art.objects[k].emoji) << c.clues[k];
      EXPECT_STREQ(thing_shown(n, c.clue_icons[k]).emoji, art.objects[k].emoji) << c.clue_icons[k];
    }
    EXPECT_STREQ(thing_shown(n, c.evidence).emoji, art.evidence.emoji) << c.evidence;
    EXPECT_STREQ(thing_shown(n, c.evidence_icon).emoji, art.evidence.emoji) << c.evidence_icon;
    // A background shows no single thing, so asking for one must throw rather than return some
    // default.
    EXPECT_THROW(thing_shown(n, c.bg), std::invalid_argument);
  }
}

TEST(DrawnPack, DecoysAreNoneOfTheCasesThingsAndLeaveEveryItemClear) {
  for (int n = 1; n <= kCaseCount; ++n) {
    const std::vector<Decoy> decoys = room_decoys(n);
    // The floor keeps the checks below from passing on an empty or nearly empty list.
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
        // The point check names the exact spot that is covered; the box check after it also
        // catches a decoy that only reaches into the item's edge.
        EXPECT_FALSE(d.box.contains(p))
            << "case " << n << " decoy " << d.emoji << " covers (" << p.x << ", " << p.y << ")";
        // The rectangle is built from its low corner and its size. With a side of 60, half is 30,
        // so an item at (200, 300) starts at (170, 270) and is 60 x 60.
        const engine::Rect item{{p.x - half, p.y - half}, {2 * half, 2 * half}};
        EXPECT_FALSE(d.box.intersects(item)) << "case " << n << " decoy " << d.emoji;
      }
    }
    for (std::size_t i = 0; i < decoys.size(); ++i) {
      // Starting at i + 1 compares each pair once and keeps a box from being tested against
      // itself.
      for (std::size_t j = i + 1; j < decoys.size(); ++j) {
        EXPECT_FALSE(decoys[i].box.intersects(decoys[j].box)) << "case " << n;
      }
    }
  }
}

// Each room is painted without and with its decoys and the pixels are compared. This catches paint
// that spills out of a decoy's box, which the box checks of the test above cannot see.
TEST(DrawnPack, RoomsShowTheirDecoysButNothingUnderAnItem) {
  const Tools tools = default_tools();
  Painters painters(tools.font, tools.emoji);
  for (int n = 1; n <= kCaseCount; ++n) {
    const Image bare = room_picture(n, painters, false);
    const Image full = room_picture(n, painters, true);
    // The loops below use 1024 and 768 as fixed bounds, so a picture of another size has to stop
    // the test here.
    ASSERT_EQ(full.width, 1024);
    ASSERT_EQ(full.height, 768);
    EXPECT_NE(bare.rgba, full.rgba) << "case " << n << " shows no decoy";
    const int half = int(item_side(n) / 2);
    for (const engine::Point& p : item_points(n)) {
      // Picture rows count down from the top while p.y counts up, so a point at y = 300 lies at
      // row 468.
      const int cx = int(p.x), row = 768 - int(p.y);
      int changed = 0;
      // The window is clamped to the picture, so an item near an edge is compared only where there
      // are pixels.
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
    // The glyph's address is kept so that its pixels can be counted after the macro; the ASSERT
    // leaves the test before a null g could be used.
    ASSERT_NO_THROW(g = &emoji.glyph(e)) << e;
    int opaque = 0;
    // Each pixel takes four bytes with alpha last, so starting at 3 and stepping by 4 visits alpha
    // alone. A pixel counts from alpha 128 up, so a blank glyph scores 0.
    for (std::size_t i = 3; i < g->rgba.size(); i += 4) opaque += g->rgba[i] >= 128;
    EXPECT_GT(opaque, 2000) << e;  // most of a 128 x 128 picture at the font's size
  }
  EXPECT_THROW(emoji.glyph("🔑🔑"), std::runtime_error);  // two glyphs are no one thing
  EXPECT_THROW(emoji.glyph("A"), std::runtime_error);   // not in the font: drawn blank
}

TEST(DrawnPack, SuspectCardsDifferOnlyInThePerson) {
  for (int n = 1; n <= kCaseCount; ++n) {
    const CaseContent& c = case_content(n);
    // The cards are read back from the generated pack instead of being drawn anew, so whatever
    // writing the files does to their colours must also leave the shared rows alike.
    const Image guilty = testing::read_picture(testing::generated_pack() / c.criminal_card);
    const Image innocent = testing::read_picture(testing::generated_pack() / c.suspect_card);
    ASSERT_EQ(guilty.width, innocent.width);
    ASSERT_EQ(guilty.height, innocent.height);
    // Compares rows y0 up to but not including y1. The three calls below cover the card without a
    // gap: at a height of 200 they take rows 0-61, 188-199 and 62-187. The width is taken from the
    // guilty card, which is why the sizes are asserted first.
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

// Draws `file` of the drawn pack with painters that note every text and emoji they draw.
struct Noted {
  std::vector<TextMark> texts;
  std::vector<std::string> emoji;
  Image picture;
  bool drew(const std::string& e) const {
    return std::find(emoji.begin(), emoji.end(), e) != emoji.end();
  }
  // Compares a mark's whole text, so a line that was logged in pieces or inside a longer text is
  // not found.
  bool wrote(const std::string& t) const {
    return std::any_of(texts.begin(), texts.end(), [&](const TextMark& m) { return m.text == t; });
  }
};

Noted noted(Painters& painters, const std::string& file) {
  Noted out;
  // The painters append to the vectors of this call's result while the picture is drawn, so the
  // logs must be set before drawn_picture runs.
  painters.text.log = &out.texts;
  painters.emoji.log = &out.emoji;
  const Entry* e = find_entry(file);
  EXPECT_NE(e, nullptr) << file;
  // An unknown file is reported and gives an empty result, so a caller's drew and wrote checks
  // then answer false.
  if (e) out.picture = drawn_picture(*e, painters);
  // The painters outlive this call and are used again for other files; unhooking the logs stops
  // later drawing from writing into a result already handed back.
  painters.text.log = nullptr;
  painters.emoji.log = nullptr;
  return out;
}

TEST(DrawnPack, EveryTextFitsItsBoxInsideItsPicture) {
  const Tools tools = default_tools();
  Painters painters(tools.font, tools.emoji);
  int texts = 0;
  for (const Entry& e : manifest()) {
    // Only pictures are drawn here. Rooms, items and jigsaw parts are passed over, so this test
    // says nothing about texts in them.
    if (e.kind != Kind::picture || e.role == Role::room || e.role == Role::item ||
        e.role == Role::jigsaw_part)
      continue;
    const Noted n = noted(painters, e.file);
    for (const TextMark& m : n.texts) {
      EXPECT_FALSE(m.clipped) << e.file << ": \"" << m.text << "\" is cut at its box (" << m.x0
                              << ", " << m.y0 << ", " << m.x1 << ", " << m.y1 << ")";
    }
    texts += int(n.texts.size());
  }
  // Without this floor the test would also pass if the painters logged no text at all.
  EXPECT_GT(texts, 200);
}

TEST(DrawnPack, TheEvidenceTheRecordAndTheCulpritsCardShareTheirDetail) {
  const Tools tools = default_tools();
  Painters painters(tools.font, tools.emoji);
  for (int n = 1; n <= kCaseCount; ++n) {
    const CaseContent& c = case_content(n);
    const Story& s = case_art(n).story;
    ASSERT_STRNE(s.detail, "") << "case " << n;
    ASSERT_STRNE(s.alibi, "") << "case " << n;
    // The two must differ, or the checks below would contradict each other: a culprit's card has
    // to draw the detail and must not draw the alibi.
    EXPECT_STRNE(s.detail, s.alibi) << "case " << n;
    const Noted evidence = noted(painters, c.evidence_panel);
    EXPECT_TRUE(evidence.drew(s.detail)) << c.evidence_panel;
    EXPECT_TRUE(evidence.wrote(s.evidence_line)) << c.evidence_panel;
    std::vector<std::string> guilty{c.criminal_card}, innocent{c.suspect_card};
    // Not every case need have match panels. An empty criminal_match_panel stands for the pair, so
    // both are added or neither is.
    if (!c.criminal_match_panel.empty()) {
      guilty.push_back(c.criminal_match_panel);
      innocent.push_back(c.suspect_match_panel);
    }
    for (const std::string& file : guilty) {
      const Noted g = noted(painters, file);
      EXPECT_TRUE(g.drew(s.detail)) << file;
      EXPECT_TRUE(g.wrote(s.culprit_line)) << file;
      EXPECT_FALSE(g.drew(s.alibi)) << file;
    }
    for (const std::string& file : innocent) {
      const Noted i = noted(painters, file);
      EXPECT_TRUE(i.drew(s.alibi)) << file;
      EXPECT_TRUE(i.wrote(s.alibi_line)) << file;
      EXPECT_FALSE(i.drew(s.detail)) << file;
    }
  }
}

TEST(DrawnPack, TheJigsawEvidenceCarriesTheCulpritsDetail) {
  const Tools tools = default_tools();
  Painters painters(tools.font, tools.emoji);
  // Case 15's letter is signed with the culprit's initials; case 20's night photo shows the
  // guard's torch.
  EXPECT_TRUE(noted(painters, case_content(15).jigsaw->parts[0]).wrote("- M.L."));
  // This ties the signature on the letter to the culprit: changing the initials in one place and
  // not in the other fails here.
  EXPECT_NE(std::string(case_art(15).story.culprit_line).find("M.L."), std::string::npos);
  const Noted night = noted(painters, case_content(20).jigsaw->full_evidence);
  EXPECT_TRUE(night.drew(case_art(20).story.detail));
  EXPECT_TRUE(night.drew(case_art(20).criminal.emoji));
}

TEST(DrawnPack, TheCamerasFourPhotosFollowTheCulpritWithoutACount) {
  const Tools tools = default_tools();
  Painters painters(tools.font, tools.emoji);
  const PhotoContent& photo = *case_content(9).photo;
  const CaseArt& art = case_art(9);
  for (int k = 0; k < 5; ++k) {
    const Noted shot = noted(painters, photo.photos[k]);
    for (const TextMark& m : shot.texts) {
      // A count such as "2 / 4" contains this separator with its spaces, so finding it in a text
      // marks a numbered photo.
      EXPECT_EQ(m.text.find(" / "), std::string::npos) << photo.photos[k] << ": " << m.text;
    }
    // Photos 0 to 3 must show the culprit; the fifth, index 4, is held only to the rule about
    // counts.
    if (k < 4) {
      EXPECT_TRUE(shot.drew(art.criminal.emoji)) << photo.photos[k];
    }
  }
  EXPECT_TRUE(noted(painters, photo.photos[0]).drew(art.suspect.emoji));
  EXPECT_TRUE(noted(painters, photo.photos[3]).drew(art.evidence.emoji));
}

TEST(DrawnPack, TheBarsFiveSlotsLookAlike) {
  for (int n : {1, 5, 9, 20}) {
    const CaseContent& c = case_content(n);
    const Image bar = testing::read_picture(testing::generated_pack() / shared_files::kPanel);
    // Slot k's card, as the bar draws it, matches slot 0's pixel for pixel.
    const int left = int(case_points::kPanel.x - bar.width / 2.0f);
    const int top = int(case_points::kPanel.y + bar.height / 2.0f);
    const int x0 = int(case_points::kBarSlots[0].x) - left,
              y = top - int(case_points::kBarSlots[0].y);
    for (int k = 1; k < 5; ++k) {
      const int xk = int(case_points::kBarSlots[k].x) - left;
      int differ = 0;
      // The window is 120 x 80 pixels around each slot's centre; differences outside it are not
      // looked at.
      for (int dy = -40; dy < 40; ++dy) {
        for (int dx = -60; dx < 60; ++dx)
          differ += !(bar.at(x0 + dx, y + dy) == bar.at(xk + dx, y + dy));
      }
      EXPECT_EQ(differ, 0) << "slot " << k;
    }
    // An icon of its own file is the thing alone, on no card of its own, as the room's own
    // item files are.
    std::vector<std::string> icons{c.evidence_icon};
    for (int k = 0; k < 4; ++k) {
      // An icon that shares its file with the room's item is left out; only separate icon files
      // are read.
      if (c.clue_icons[k] != c.clues[k]) icons.push_back(c.clue_icons[k]);
    }
    for (const std::string& file : icons) {
      const Image icon = testing::read_picture(testing::generated_pack() / file);
      EXPECT_EQ(icon.at(0, 0).a, 0) << file;
      EXPECT_EQ(icon.at(icon.width - 1, icon.height - 1).a, 0) << file;
    }
  }
}

// Cases 15 and 20 share one board: it marks no part's place, so that neither case shows the
// other's tear lines. Along both cases' tears it is as light as anywhere else on it.
TEST(DrawnPack, TheSharedJigsawBoardShowsNoPartOutline) {
  const JigsawContent& j = *case_content(15).jigsaw;
  const Image board = testing::read_picture(testing::generated_pack() / j.board);
  const int left = int(j.board_point.x - board.width / 2.0f);
  const int top = int(j.board_point.y + board.height / 2.0f);
  auto lum = [&](int x, int y) {
    // Takes room coordinates. Cell y spans y to y + 1, so the picture's top row is cell top - 1:
    // with top at 700, y = 699 gives row 0.
    const Colour c = board.at(x - left, top - 1 - y);
    // The sum runs from 0 to 765, so the tolerance of 12 used below is an average of 4 per
    // channel.
    return double(c.r + c.g + c.b);
  };
  for (int n : {15, 20}) {
    const JigsawCut& cut = jigsaw_cut(n);
    const CellRect& e = cut.evidence;
    double edge = 0, rest = 0, around = 0;
    long edges = 0, rests = 0, arounds = 0;
    for (int y = e.y0; y < e.y1; ++y) {
      for (int x = e.x0; x < e.x1; ++x) {
        const int o = piece_owner(cut, x, y);
        auto other = [&](int dx, int dy) {
          // The contains test comes first so that the evidence's outer border does not count as a
          // tear; only a neighbour inside the evidence with another owner does.
          return e.contains(x + dx, y + dy) && piece_owner(cut, x + dx, y + dy) != o;
        };
        const bool tear = other(1, 0) || other(-1, 0) || other(0, 1) || other(0, -1);
        (tear ? edge : rest) += lum(x, y);
        ++(tear ? edges : rests);
      }
    }
    // The cork just outside the evidence, as a reference for its whole area.
    for (int y = e.y0; y < e.y1; ++y) {
      // Both columns lie 8 cells out, because x1 is exclusive. For x0 = 100 and x1 = 300 they are
      // 92 and 307, and the last cell inside is 299.
      for (int x : {e.x0 - 8, e.x1 + 7}) around += lum(x, y), ++arounds;
    }
    // Guards the averages below against a division by zero and against a cut with hardly any tear
    // cells.
    ASSERT_GT(edges, 100) << "case " << n;
    EXPECT_NEAR(edge / edges, rest / rests, 12) << "case " << n << ": tear lines on the board";
    EXPECT_NEAR(rest / rests, around / arounds, 12) << "case " << n << ": the evidence's place";
  }
}

// Each case's parts carry their own outline: the cut of the evidence, its edge pixels (and
// only those) drawn apart, so the placed parts show their tears and nothing else.
TEST(DrawnPack, EachJigsawPartCarriesTheOutlineOfItsOwnPlace) {
  const Tools tools = default_tools();
  Painters painters(tools.font, tools.emoji);
  for (int n : {15, 20}) {
    const JigsawContent& j = *case_content(n).jigsaw;
    const Image evidence = jigsaw_evidence(n, painters);
    for (int k = 0; k < 5; ++k) {
      const Image part = testing::read_picture(testing::generated_pack() / j.parts[k]);
      // The same part cut from freshly drawn evidence, before any outline, serves as the reference
      // for the file in the pack.
      const Image plain = cut_part(evidence, n, k);
      ASSERT_EQ(part.width, plain.width) << j.parts[k];
      auto in = [&](int x, int y) {
        // A place outside the picture counts as outside the part, so a part's pixel on the
        // picture's border is an edge pixel.
        return x >= 0 && y >= 0 && x < plain.width && y < plain.height && plain.at(x, y).a > 0;
      };
      long outline = 0, moved = 0, kept = 0, inner = 0;
      for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
          // The outline may change colours but not the part's shape, so alpha must agree
          // everywhere, clear pixels included.
          ASSERT_EQ(part.at(x, y).a, plain.at(x, y).a) << j.parts[k];
          if (!in(x, y)) continue;
          // A pixel is edge when one of its four direct neighbours is outside; diagonals do not
          // matter. A solid 3 x 3 square has 8 edge pixels and 1 inner one.
          const bool edge = !(in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1));
          const bool same = part.at(x, y) == plain.at(x, y);
          if (edge) ++outline, moved += !same;
          if (!edge) ++inner, kept += same;
        }
      }
      EXPECT_GT(outline, 100) << j.parts[k];
      // Equal counts mean that each edge pixel changed colour and, in the next check, that each
      // inner pixel kept its own.
      EXPECT_EQ(moved, outline) << j.parts[k] << ": its edge not all outlined";
      EXPECT_EQ(kept, inner) << j.parts[k] << ": drawn over inside its edge";
    }
  }
  // The whole evidence of case 20's verdict shows no tear at all.
  const Image whole =
      testing::read_picture(testing::generated_pack() / case_content(20).jigsaw->full_evidence);
  // The comparison is byte for byte, so besides showing no tear the stored picture must keep the
  // drawn colours exactly.
  EXPECT_EQ(whole.rgba, jigsaw_evidence(20, painters).rgba);
}

}  // namespace
}  // namespace casebook::assets
