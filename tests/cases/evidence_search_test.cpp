// Case 1's search phase: the busy gate, the hints, and overlapping items.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/cases/case_play.h"

namespace casetest {
namespace {

using simtest::effects;
using simtest::node;

// While an item flies to the bar no other item can be found; a hint can still be taken, and
// it points at the first item not found yet.
TEST(CaseOneSearch, ItemInFlightBlocksOtherItemsButNotTheHint) {
  const json& layout = opening_dump();
  Script s;
  s.open_case1().until(1.0).tap(item_spot(layout, 0));
  s.until(1.5).flush().tap(item_spot(layout, 1)).dump("blocked").tap(kHintButton).dump("hint");
  s.until(2.0).dump("2.0").tap(item_spot(layout, 1)).dump("found 2");
  const Play p = play(s);

  const json& blocked = p.at("blocked");
  EXPECT_TRUE(effects(blocked).empty());
  EXPECT_TRUE(at_spot(blocked, "clue_sprite_2", {333, 254}));
  EXPECT_EQ(node(blocked, "clue_sprite_2").at("actions"), 0);

  const json& hint = p.at("hint");
  EXPECT_EQ(effects(hint), std::vector<std::string>{"Change_Sound.mp3"});
  EXPECT_EQ(node(hint, "hint_label").at("text"), "1");
  EXPECT_EQ(node(hint, "clue_sprite_2").at("actions"), 1) << "item 2 should pulse";

  EXPECT_EQ(node(p.at("2.0"), "clue_icon_1").at("opacity"), 100);
  const json& found = p.at("found 2");
  EXPECT_EQ(effects(found), std::vector<std::string>{"Change_Sound.mp3"});
  EXPECT_EQ(count_named(found, "found_effect"), 2);
}

// Two hints before any find both point at item 1; with none left a tap does nothing.
TEST(CaseOneHints, BothHintsPointAtTheFirstItemThenNoneAreLeft) {
  Script s;
  s.open_case1().until(1.0).flush().tap(kHintButton).dump("hint 1").until(1.5).dump("1.5");
  s.until(2.0).flush().tap(kHintButton).dump("hint 2").until(2.5).dump("2.5");
  s.until(4.0).flush().tap(kHintButton).dump("no hint left");
  const Play p = play(s);

  for (const char* label : {"hint 1", "hint 2"})
    EXPECT_EQ(effects(p.at(label)), std::vector<std::string>{"Change_Sound.mp3"}) << label;
  EXPECT_EQ(node(p.at("hint 1"), "hint_label").at("text"), "1");
  EXPECT_EQ(node(p.at("hint 2"), "hint_label").at("text"), "0");

  const json& first = p.at("1.5");
  EXPECT_NEAR(node(first, "clue_sprite_1").at("scale")[0].get<double>(), 1.5, 1e-3);
  ASSERT_EQ(count_named(first, "hint_effect"), 1);
  EXPECT_TRUE(at_spot(first, "hint_effect", {467, 93}));
  const json& second = p.at("2.5");
  ASSERT_EQ(count_named(second, "hint_effect"), 2);
  for (const auto& n : second.at("nodes")) {
    if (n.at("name") != "hint_effect") continue;
    EXPECT_NEAR(n.at("x").get<double>(), 467, 0.01);
    EXPECT_NEAR(n.at("y").get<double>(), 93, 0.01);
  }

  const json& none = p.at("no hint left");
  EXPECT_TRUE(effects(none).empty());
  EXPECT_EQ(node(none, "hint_label").at("text"), "0");
  EXPECT_EQ(count_named(none, "hint_effect"), 2);
}

// With all five found a hint is still spent, with nothing to point at until the suspect
// phase, where the hint button stays live under the parked counter and item 1 counts as
// not found.
TEST(CaseOneHints, AfterAllItemsAreFound) {
  const json& layout = opening_dump();
  Script s;
  s.open_case1();
  find_all_items(s, layout, 1.0);
  s.until(7.0).flush().tap(kHintButton).dump("all found");
  s.until(9.0).flush().tap(kHintButton).dump("suspect phase");
  const Play p = play(s);

  const json& all = p.at("all found");
  EXPECT_EQ(effects(all), std::vector<std::string>{"Change_Sound.mp3"});
  EXPECT_EQ(node(all, "hint_label").at("text"), "1");
  EXPECT_EQ(count_named(all, "hint_effect"), 0);
  for (const char* item : kItems) EXPECT_EQ(node(all, item).at("actions"), 0) << item;

  const json& late = p.at("suspect phase");
  EXPECT_EQ(effects(late), std::vector<std::string>{"Change_Sound.mp3"});
  EXPECT_TRUE(at_spot(late, "hint_label", kPark));
  EXPECT_EQ(node(late, "hint_label").at("text"), "0");
  EXPECT_EQ(count_named(late, "hint_effect"), 1);
  EXPECT_EQ(node(late, "clue_sprite_1").at("actions"), 1);
  EXPECT_TRUE(off_screen(late, "clue_sprite_1"));
}

// Writes a plain PNG of one colour.
void write_png(const std::filesystem::path& path, int w, int h) {
  std::vector<unsigned char> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      for (unsigned char c : {200, 60, 60, 255}) raw.push_back(c);
    }
  }
  uLongf size = compressBound(raw.size());
  std::vector<unsigned char> packed(size);
  ASSERT_EQ(compress(packed.data(), &size, raw.data(), raw.size()), Z_OK);
  packed.resize(size);

  std::ofstream out(path, std::ios::binary);
  auto be32 = [&](uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v >> 24),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    out.write(reinterpret_cast<const char*>(b), 4);
  };
  auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
    be32(static_cast<uint32_t>(data.size()));
    out.write(type, 4);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    be32(static_cast<uint32_t>(crc));
  };
  out.write("\x89PNG\r\n\x1a\n", 8);
  std::vector<unsigned char> header = {0, 0, 0, 0, 0, 0, 0, 0, 8, 6, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<unsigned char>(w >> (24 - 8 * i));
    header[4 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
  }
  chunk("IHDR", header);
  chunk("IDAT", packed);
  chunk("IEND", {});
}

// A picture of the fixture pack that replaces the generated one.
struct Picture {
  const char* file;
  int width, height;
};

// A copy of the generated pack, under its own folder name, with some pictures replaced.
std::filesystem::path pack_with(const std::string& folder,
                                std::initializer_list<Picture> pictures) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / (folder + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::copy(CASEBOOK_ASSET_PACK, dir, fs::copy_options::recursive);
  for (const Picture& p : pictures) write_png(dir / p.file, p.width, p.height);
  return dir;
}

// The generated pack with hidden objects 1 and 4 drawn large enough to overlap.
std::filesystem::path overlapping_pack() {
  return pack_with("case1-overlap-pack",
                   {{"level-1-obb-1.png", 160, 160}, {"level-1-obb-4.png", 160, 160}});
}

// One touch on two overlapping items finds both; with two items found at once the last find
// comes a second earlier, and the switch comes at the first touch end's call, one second
// after it.
TEST(CaseOneSearch, OneTouchFindsTwoOverlappingItems) {
  const std::string args = "--assets " + overlapping_pack().string();
  Script look;
  look.open_case1().dump("open");
  const json layout = play(look, args).at("open");
  auto box = [&](const char* name, int k) { return node(layout, name).at("box")[k].get<double>(); };
  const Spot both{(std::max(box("clue_sprite_1", 0), box("clue_sprite_4", 0)) +
                   std::min(box("clue_sprite_1", 2), box("clue_sprite_4", 2))) /
                      2,
                  (std::max(box("clue_sprite_1", 1), box("clue_sprite_4", 1)) +
                   std::min(box("clue_sprite_1", 3), box("clue_sprite_4", 3))) /
                      2};

  Script s;
  s.open_case1().until(1.0).flush().tap(both).dump("both").until(1.5).dump("1.5").until(2.0).dump(
      "2.0");
  s.until(2.0).tap(item_spot(layout, 1)).until(3.0).tap(item_spot(layout, 2));
  s.until(4.0).tap(item_spot(layout, 4));
  s.until(4.9).dump("4.9").until(5.0).dump("5.0");
  const Play p = play(s, args);

  const json& hit = p.at("both");
  EXPECT_EQ(effects(hit), (std::vector<std::string>{"Change_Sound.mp3", "Change_Sound.mp3"}));
  EXPECT_EQ(count_named(hit, "found_effect"), 2);
  EXPECT_EQ(node(hit, "clue_sprite_2").at("actions"), 0);

  const json& mid = p.at("1.5");
  EXPECT_TRUE(at_spot(mid, "clue_sprite_1", {250, 40}));
  EXPECT_TRUE(at_spot(mid, "clue_sprite_4", {647, 40}));
  const json& end = p.at("2.0");
  EXPECT_EQ(node(end, "clue_icon_1").at("opacity"), 100);
  EXPECT_EQ(node(end, "clue_icon_4").at("opacity"), 100);
  EXPECT_EQ(node(end, "clue_icon_2").at("opacity"), 255);

  EXPECT_TRUE(off_screen(p.at("4.9"), "suspects_backdrop"));
  EXPECT_TRUE(at_spot(p.at("5.0"), "suspects_backdrop", kCentre));
  EXPECT_TRUE(at_spot(p.at("5.0"), "evidence_panel", kCentre));
}

// Item hits come before the hint in every touch: with hidden object 1 drawn wide over the
// hint button, one touch there finds it and the hint, taken next, points at item 2.
TEST(CaseOneSearch, ItemHitsComeBeforeTheHintInOneTouch) {
  const std::string args =
      "--assets " + pack_with("case1-wide-item-pack", {{"level-1-obb-1.png", 1100, 120}}).string();
  Script s;
  s.open_case1()
      .dump("open")
      .until(1.0)
      .flush()
      .tap(kHintButton)
      .dump("touch")
      .until(1.5)
      .dump("1.5");
  const Play p = play(s, args);

  const auto& box = node(p.at("open"), "clue_sprite_1").at("box");
  ASSERT_TRUE(box[0] <= kHintButton.x && kHintButton.x <= box[2] && box[1] <= kHintButton.y &&
              kHintButton.y <= box[3])
      << "item 1 does not cover the hint button";
  const json& touch = p.at("touch");
  EXPECT_EQ(effects(touch), (std::vector<std::string>{"Change_Sound.mp3", "Change_Sound.mp3"}));
  EXPECT_EQ(count_named(touch, "found_effect"), 1);
  EXPECT_EQ(node(touch, "hint_label").at("text"), "1");
  EXPECT_EQ(node(touch, "clue_sprite_2").at("actions"), 1) << "item 2 should pulse";
  EXPECT_EQ(node(touch, "clue_sprite_1").at("actions"), 1) << "item 1 only flies";
  EXPECT_TRUE(at_spot(p.at("1.5"), "hint_effect", {333, 254}));
}

}  // namespace
}  // namespace casetest
