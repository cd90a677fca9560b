// The generated placeholder pack: complete, genuine, within the layout rules, reproducible.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "assets/generate.h"
#include "assets/manifest.h"
#include "pack_fixture.h"

namespace casebook::assets {
namespace {

namespace fs = std::filesystem;
using testing::generated_pack;

std::vector<std::uint8_t> bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GeneratedPack, PassesTheCheck) {
  const CheckResult result = check_pack(generated_pack());
  EXPECT_EQ(result.files_checked, int(manifest().size()));
  EXPECT_TRUE(result.shortfalls.empty())
      << ::testing::PrintToString(testing::lines(result.shortfalls));
}

TEST(GeneratedPack, IsTheSameByteForByteOnEveryRun) {
  const fs::path again = testing::fresh_dir("again");
  generate_pack(again);
  for (const Entry& e : manifest()) {
    EXPECT_EQ(bytes_of(generated_pack() / e.file), bytes_of(again / e.file)) << e.file;
  }
  // Nothing but the manifest's files is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(again), fs::directory_iterator()),
            std::ptrdiff_t(manifest().size()));
}

TEST(GeneratedPack, PicturesHaveAlphaAndTheirIntendedSize) {
  for (const Entry& e : manifest()) {
    if (e.kind != Kind::picture) continue;
    const auto png = bytes_of(generated_pack() / e.file);
    ASSERT_GT(png.size(), 26u) << e.file;
    EXPECT_EQ(png[25], 6) << e.file << " is not RGBA";  // IHDR colour type
    const Image img = testing::read_picture(generated_pack() / e.file);
    EXPECT_EQ(img.width, int(e.size.width)) << e.file;
    EXPECT_EQ(img.height, int(e.size.height)) << e.file;
  }
}

TEST(GeneratedPack, FontIsTheBundledBoldSans) {
  EXPECT_EQ(bytes_of(generated_pack() / "collegeb.ttf"), bytes_of(default_tools().font));
}

TEST(GeneratedPack, MusicCarriesTheGaplessTagAndLastsAFewSeconds) {
  const auto mp3 = bytes_of(generated_pack() / "criminalmusic.mp3");
  const std::string head(mp3.begin(), mp3.begin() + std::min<std::size_t>(mp3.size(), 200));
  EXPECT_NE(head.find("Info"), std::string::npos);
  // 96 kbps: 12000 bytes a second.
  EXPECT_GT(mp3.size(), 2 * 12000u);
  EXPECT_LT(mp3.size(), 10 * 12000u);
}

TEST(GeneratedPack, ParticleDefinitionsAreABurstAndATrailingSparkle) {
  auto read = [](const char* file) {
    std::map<std::string, double> values;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((generated_pack() / file).c_str())) << file;
    for (auto key = doc.child("plist").child("dict").child("key"); key;
         key = key.next_sibling("key")) {
      values[key.text().get()] = key.next_sibling().text().as_double();
    }
    return values;
  };
  auto burst = read("objfind3.plist");
  EXPECT_NEAR(burst["duration"], 0.3, 0.05);
  EXPECT_NEAR(burst["maxParticles"], 30, 5);
  EXPECT_LT(burst["particleLifespan"] + burst["particleLifespanVariance"], 1.0);
  auto star = read("sine_star.plist");
  EXPECT_NEAR(star["duration"], 1.0, 0.1);
  EXPECT_EQ(star["positionType"], 2);  // grouped: the particles move with the emitter
}

}  // namespace
}  // namespace casebook::assets
