// The generated placeholder pack: complete, genuine, within the layout rules, reproducible.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "assets/generate.h"
#include "assets/manifest.h"
#include "assets/pack_common.h"
#include "assets/text.h"
#include "pack_fixture.h"

// Checks the shared generated pack through its files: the verdict of the pack check, a second
// generation compared byte for byte, and the pictures, font, music and particle definitions read
// back. No test here writes into the shared pack; the second generation and the decoded music go
// to fresh directories. The music's samples come from running the encoder program in decoding mode
// and reading the WAV it writes.
extern char** environ;

namespace casebook::assets {
namespace {

namespace fs = std::filesystem;
using testing::generated_pack;

// Holds the whole file in memory; one that cannot be opened gives an empty vector, with no failure
// reported here.
std::vector<std::uint8_t> bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GeneratedPack, PassesTheCheck) {
  const CheckResult result = check_pack(generated_pack());
  // The expected count takes in only the manifest entries that named_by_game accepts, not the
  // whole manifest.
  EXPECT_EQ(result.files_checked,
            std::count_if(manifest().begin(), manifest().end(), named_by_game));
  EXPECT_TRUE(result.shortfalls.empty())
      << ::testing::PrintToString(testing::lines(result.shortfalls));
}

TEST(GeneratedPack, IsTheSameByteForByteOnEveryRun) {
  const fs::path again = testing::fresh_dir("again");
  generate_pack(again);
  for (const Entry& e : manifest()) {
    EXPECT_EQ(bytes_of(generated_pack() / e.file), bytes_of(again / e.file)) << e.file;
  }
  EXPECT_EQ(bytes_of(generated_pack() / kFavicon), bytes_of(again / kFavicon));
  // Nothing but the manifest's files and the page's icon is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(again), fs::directory_iterator()),
            std::ptrdiff_t(manifest().size() + 1));
}

TEST(GeneratedPack, PicturesHaveTheirIntendedSize) {
  for (const Entry& e : manifest()) {
    if (e.kind != Kind::picture) continue;
    const Image img = testing::read_picture(generated_pack() / e.file);
    EXPECT_EQ(img.width, int(e.size.width)) << e.file;
    EXPECT_EQ(img.height, int(e.size.height)) << e.file;
  }
}

TEST(GeneratedPack, HoldsThePagesIconBesideTheGamesFiles) {
  EXPECT_EQ(find_entry(kFavicon), nullptr);
  const Image icon = testing::read_picture(generated_pack() / kFavicon);
  ASSERT_EQ(icon.width, kFaviconSide);
  ASSERT_EQ(icon.height, kFaviconSide);
  // Opaque in the middle, clear in the rounded corners.
  EXPECT_EQ(icon.at(kFaviconSide / 2, kFaviconSide / 2).a, 255);
  EXPECT_EQ(icon.at(0, 0).a, 0);
}

TEST(GeneratedPack, FontIsTheBoldSansCutToPrintableAsciiAndDrawsTheSame) {
  const fs::path cut = generated_pack() / "collegeb.ttf";
  // The size shows that the font was cut down; the drawings below show that the glyphs they use
  // survived it.
  EXPECT_LT(bytes_of(cut).size(), bytes_of(default_tools().font).size() / 10);
  TextPainter full_font(default_tools().font), cut_font(cut);
  for (const char* text : {"02:00", "0123456789", "Aa Zz ~"}) {
    Image a(200, 60, {0, 0, 0, 255}), b(200, 60, {0, 0, 0, 255});
    full_font.draw_centred(a, text, 0, 0, 200, 60, {255, 255, 255, 255}, 30);
    cut_font.draw_centred(b, text, 0, 0, 200, 60, {255, 255, 255, 255}, 30);
    // Without this, two pictures left black by both fonts would pass the comparison that follows.
    EXPECT_NE(a.rgba, Image(200, 60, {0, 0, 0, 255}).rgba) << text << " drew nothing";
    EXPECT_EQ(a.rgba, b.rgba) << text << " draws otherwise in the cut font";
  }
}

TEST(GeneratedPack, MusicCarriesTheGaplessTagAndLastsAFewSeconds) {
  const auto mp3 = bytes_of(generated_pack() / "criminalmusic.mp3");
  // The min keeps the end iterator inside a file shorter than 200 bytes.
  const std::string head(mp3.begin(), mp3.begin() + std::min<std::size_t>(mp3.size(), 200));
  EXPECT_NE(head.find("Info"), std::string::npos);
  // 96 kbps: 12000 bytes a second.
  EXPECT_GT(mp3.size(), 2 * 12000u);
  // With the lower bound this allows 24000 to 120000 bytes, which is 2 to 10 seconds at that rate.
  EXPECT_LT(mp3.size(), 10 * 12000u);
}

// Decodes an MP3 with the encoder's own decoder, which drops the encoder delay and padding
// its gapless tag records; returns the mono samples.
std::vector<std::int16_t> decode_mp3(const fs::path& mp3, const fs::path& wav) {
  std::vector<std::string> args{default_tools().lame.string(), "--quiet", "--decode", mp3.string(),
                                wav.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The empty result then fails the sample count that the loop test asserts.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  // The WAV is read only after the decoder has ended, since until then it may be half written.
  waitpid(pid, &status, 0);
  const auto bytes = bytes_of(wav);
  std::vector<std::int16_t> samples;
  // The samples follow the 44-byte header of a plain WAV; testing i + 1 leaves out an odd last
  // byte.
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    // The low byte comes first: 0x34, 0x12 gives 0x1234, and 0xff, 0xff gives 65535, which the
    // cast turns into -1.
    samples.push_back(std::int16_t(bytes[i] | (bytes[i + 1] << 8)));
  }
  return samples;
}

TEST(GeneratedPack, MusicLoopsWithoutASeam) {
  const auto samples =
      decode_mp3(generated_pack() / "criminalmusic.mp3", testing::fresh_dir("music") / "m.wav");
  // Four seconds at 44100 samples each make 176400. The assertion also stops an empty result
  // before front() and back(), which need at least one sample.
  ASSERT_EQ(samples.size(), 4u * 44100);  // whole seconds, no encoder padding left
  int steepest = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    steepest = std::max(steepest, std::abs(samples[i] - samples[i - 1]));
  }
  // Wrapping from the last sample to the first is no bigger a step than the music takes.
  EXPECT_LE(std::abs(samples.front() - samples.back()), steepest);
}

TEST(GeneratedPack, ParticleDefinitionsAreABurstAndATrailingSparkle) {
  auto read = [](const char* file) {
    std::map<std::string, double> values;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((generated_pack() / file).c_str())) << file;
    // A plist dict holds keys and values as siblings in turn, so a key's value is its next
    // sibling, and asking for the next "key" steps over that value. A value that is not a number
    // reads as 0.
    for (auto key = doc.child("plist").child("dict").child("key"); key;
         key = key.next_sibling("key")) {
      values[key.text().get()] = key.next_sibling().text().as_double();
    }
    return values;
  };
  auto burst = read("objfind3.plist");
  // A key the file lacks reads as 0 through operator[], which falls outside the 0.25 to 0.35
  // allowed here.
  EXPECT_NEAR(burst["duration"], 0.3, 0.05);
  EXPECT_NEAR(burst["maxParticles"], 30, 5);
  EXPECT_LT(burst["particleLifespan"] + burst["particleLifespanVariance"], 1.0);
  auto star = read("sine_star.plist");
  EXPECT_NEAR(star["duration"], 1.0, 0.1);
  EXPECT_EQ(star["positionType"], 2);  // grouped: the particles move with the emitter
}

}  // namespace
}  // namespace casebook::assets
