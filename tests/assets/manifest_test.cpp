// The manifest names every file the game loads, each as the kind of file it is.
#include "assets/manifest.h"

#include <gtest/gtest.h>

#include <set>

#include "cases/case_content.h"

namespace casebook::assets {
namespace {

// Cases are numbered from 1 to kCaseCount inclusive. The check runs one way: a file that a case
// loads must have an entry, but an entry that no case loads passes.
TEST(Manifest, HoldsEveryFileOfEveryCaseRow) {
  for (int n = 1; n <= kCaseCount; ++n) {
    for (const std::string& file : case_files(n)) {
      EXPECT_NE(find_entry(file), nullptr) << "case " << n << " loads " << file;
    }
  }
}

TEST(Manifest, HoldsTheMenuFilesAndParticleTextures) {
  for (const char* file :
       {"main-screen-bg-1.png", "criminal-1.png", "Play.png", "success.mp3", "criminalmusic.mp3",
        "level-screen-bg.png", "home-5.png", "level-1.png", "level-20.png", "next.png", "back.png",
        "lock.png", "touch.mp3", "click 2.mp3", kBurstTexture, kStarTexture}) {
    EXPECT_NE(find_entry(file), nullptr) << file;
  }
  EXPECT_EQ(find_entry("criminalmusic.mp3")->kind, Kind::music);
  // A name outside the manifest must come back as null; with any other answer the null checks
  // above could not detect a missing file.
  EXPECT_EQ(find_entry("level-21.png"), nullptr);
}

TEST(Manifest, EachEntryIsOnceAndOfTheKindItsNameSays) {
  std::set<std::string> seen;
  for (const Entry& e : manifest()) {
    // insert gives false in second when the name is already in the set, so the later entry of a
    // repeated file is the one reported.
    EXPECT_TRUE(seen.insert(e.file).second) << e.file << " listed twice";
    // The last dot decides, so "click 2.mp3" gives ".mp3". A name with no dot makes rfind return
    // npos, and substr then throws, which fails the test.
    const std::string ext = e.file.substr(e.file.rfind('.'));
    switch (e.kind) {
      case Kind::picture:
        EXPECT_EQ(ext, ".png") << e.file;
        EXPECT_GT(e.size.width, 0) << e.file;
        EXPECT_GT(e.size.height, 0) << e.file;
        break;
      case Kind::sound:
      case Kind::music:
        EXPECT_EQ(ext, ".mp3") << e.file;
        break;
      case Kind::font:
        EXPECT_EQ(ext, ".ttf") << e.file;
        break;
      case Kind::particles:
        EXPECT_EQ(ext, ".plist") << e.file;
        break;
      case Kind::notice:
        EXPECT_EQ(ext, ".txt") << e.file;
        break;
    }
  }
}

TEST(Manifest, ItemsAreSizedToTheirRoom) {
  // Case 2's closest items lie 68 apart; case 3's far enough for the largest size.
  EXPECT_EQ(item_side(2), 60);
  EXPECT_EQ(item_side(3), 80);
  EXPECT_EQ(find_entry("level-2-obb-1.png")->size, (engine::Size{60, 60}));
  EXPECT_EQ(find_entry("level-13--evidence.png")->role, Role::item);
}

}  // namespace
}  // namespace casebook::assets
