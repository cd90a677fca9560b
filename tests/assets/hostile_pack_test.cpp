// Hostile files in a pack: the checker and the game refuse the same files for the same
// reasons. The game warns once per file, naming it and what is wrong, and plays on.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "assets/image.h"
#include "cases/case_content.h"
#include "pack_fixture.h"
#include "tests/support/embedding.h"

namespace casebook::assets {
namespace {

using embedding::base64;
using embedding::gzip;

namespace fs = std::filesystem;

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Gives `key` of a plist the value element `value`, or adds the key when it is absent.
void set_key(const fs::path& file, const std::string& key, const std::string& value) {
  std::string text = read_text(file);
  const std::regex pair("<key>" + key + "</key>\\s*<(\\w+)>[^<]*</\\1>");
  if (std::regex_search(text, pair)) {
    text = std::regex_replace(text, pair, "<key>" + key + "</key>" + value,
                              std::regex_constants::format_first_only);
  } else {
    text.insert(text.rfind("</dict>"), "<key>" + key + "</key>" + value + "\n");
  }
  write_bytes(file, text);
}

std::string png_of(int w, int h) {
  const auto bytes = encode_png(Image(w, h, Colour{10, 200, 30, 255}));
  return std::string(bytes.begin(), bytes.end());
}

// The PNG with another size in its header (and the header's CRC made right again).
std::string with_header_size(std::string png, std::uint32_t w, std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[std::size_t(16 + i)] = char(w >> (24 - 8 * i));
    png[std::size_t(20 + i)] = char(h >> (24 - 8 * i));
  }
  const std::uint32_t crc =
      std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
  for (int i = 0; i < 4; ++i) png[std::size_t(29 + i)] = char(crc >> (24 - 8 * i));
  return png;
}

// The particle file embeds `bytes` as its only image.
void embed(const fs::path& plist, const std::string& bytes) {
  set_key(plist, "textureFileName", "<string></string>");
  set_key(plist, "textureImageData", "<string>" + base64(bytes) + "</string>");
}

struct Hostile {
  const char* name;
  const char* file;
  std::function<void(const fs::path&)> apply;
  const char* reason;
};

void PrintTo(const Hostile& h, std::ostream* os) {
  *os << h.name;
}

const Hostile kHostile[] = {
    {"particle_count", "objfind3.plist",
     [](const fs::path& f) { set_key(f, "maxParticles", "<real>2e9</real>"); },
     "maxParticles 2e+09 is out of range"},
    {"particle_lifespan", "objfind3.plist",
     [](const fs::path& f) { set_key(f, "particleLifespan", "<real>1e-30</real>"); },
     "particleLifespan 1e-30 is out of range"},
    {"particle_nan", "sine_star.plist",
     [](const fs::path& f) { set_key(f, "speed", "<real>NaN</real>"); },
     "speed nan is not a finite number"},
    {"particle_inf", "sine_star.plist",
     [](const fs::path& f) { set_key(f, "angle", "<real>inf</real>"); },
     "angle inf is not a finite number"},
    {"particle_1e30", "objfind3.plist",
     [](const fs::path& f) { set_key(f, "speed", "<real>1e30</real>"); },
     "speed 1e+30 is out of range"},
    {"embedded_not_base64", "objfind3.plist",
     [](const fs::path& f) {
       set_key(f, "textureFileName", "<string></string>");
       set_key(f, "textureImageData", "<string>%%not base64%%</string>");
     },
     "not base64"},
    {"embedded_bad_gzip", "objfind3.plist",
     [](const fs::path& f) { embed(f, gzip(png_of(8, 8)).substr(0, 40)); },
     "gzip data that does not inflate"},
    {"embedded_not_an_image", "sine_star.plist",
     [](const fs::path& f) { embed(f, gzip("no picture here")); }, "not a PNG"},
    {"embedded_zlib_bomb", "objfind3.plist",
     [](const fs::path& f) { embed(f, gzip(std::string(64u << 20, '\0'))); },
     "inflates to over 16 MB"},
    {"embedded_vast_png", "objfind3.plist",
     [](const fs::path& f) { embed(f, gzip(with_header_size(png_of(8, 8), 60000, 60000))); },
     "60000 x 60000 pixels, over 4096 on a side"},
    {"picture_vast", "level-1-bg.png",
     [](const fs::path& f) { write_bytes(f, with_header_size(png_of(8, 8), 60000, 60000)); },
     "60000 x 60000 pixels, over 4096 on a side"},
    {"picture_of_another_format", "level-1-obb-1.png",
     [](const fs::path& f) { write_bytes(f, std::string("gimp xcf file\0\0\1\0\0\0\1", 21)); },
     "not a PNG"},
};

// Case 1 entered, a hint asked for and two items found: both particle definitions are used
// more than once.
std::string case_one_script() {
  const CaseContent& c = case_content(1);
  std::ostringstream s;
  s << "wait 0.5\ntap 696 323\nwait 0.1\ntap 512 384\nwait 0.5\ntap 980 37\nwait 1.1\n";
  for (int i = 0; i < 2; ++i)
    s << "tap " << c.clue_points[std::size_t(i)].x << " " << c.clue_points[std::size_t(i)].y
      << "\nwait 1.1\n";
  s << "tap 980 37\nwait 1.1\ndump\n";
  return s.str();
}

class HostilePack : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostilePack, TheGameAndTheCheckerRefuseItForTheSameReason) {
  const Hostile& h = GetParam();
  const fs::path dir = testing::copy_of_pack(std::string("hostile_") + h.name);
  h.apply(dir / h.file);

  std::vector<std::string> rules;
  for (const Shortfall& s : check_pack(dir).shortfalls) {
    if (s.file == h.file) rules.push_back(s.rule);
  }
  ASSERT_FALSE(rules.empty()) << "the checker passes " << h.file;
  EXPECT_TRUE(std::any_of(rules.begin(), rules.end(), [&](const std::string& r) {
    return r.find(h.reason) != std::string::npos;
  })) << ::testing::PrintToString(rules);

  const fs::path script = testing::fresh_dir(std::string("hostile_run_") + h.name) / "s.txt";
  std::ofstream(script) << case_one_script();
  const testing::Outcome run =
      testing::run_program({CASEBOOK_SIM_PROGRAM, "--assets", dir.string(), script.string()});
  ASSERT_EQ(run.exit_code, 0) << "the game plays on";
  const auto dump = nlohmann::json::parse(run.out);
  EXPECT_EQ(dump["scene"], "level_1");
  std::vector<std::string> warnings;
  for (const auto& e : dump["events"]) {
    const std::string text = e.value("text", "");
    if (e["kind"] == "log" && text.find("\"" + std::string(h.file) + "\"") != std::string::npos)
      warnings.push_back(text);
  }
  ASSERT_EQ(warnings.size(), 1u) << "one warning per file: " << ::testing::PrintToString(warnings);
  const std::string& warning = warnings[0];
  EXPECT_NE(warning.find(h.reason), std::string::npos) << warning;
  // The game's reason, after the file name, is the checker's.
  const std::string why = warning.substr(warning.find("\": ") + 3);
  EXPECT_TRUE(std::any_of(rules.begin(), rules.end(),
                          [&](const std::string& r) {
                            return r.size() >= why.size() &&
                                   r.compare(r.size() - why.size(), why.size(), why) == 0;
                          }))
      << why << " among " << ::testing::PrintToString(rules);
}

INSTANTIATE_TEST_SUITE_P(Refused, HostilePack, ::testing::ValuesIn(kHostile),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace casebook::assets
