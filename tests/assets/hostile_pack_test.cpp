// Hostile files in a pack: the checker and the game refuse the same files for the same
// reasons. The game warns once per file, naming it and what is wrong, and plays on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstring>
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

// Replaces a pack file by what `make` puts at its path.
void replace(const fs::path& file, const std::function<void(const fs::path&)>& make) {
  fs::remove(file);
  make(file);
}

// An MP3 of `seconds` of silence made with lame, at 8 kbit/s mono.
std::string long_mp3(double seconds) {
  const fs::path dir = testing::fresh_dir("long_mp3");
  std::ofstream(dir / "silence.raw", std::ios::binary)
      << std::string(std::size_t(seconds * 8000) * 2, '\0');
  const testing::Outcome lame = testing::run_program(
      {CASEBOOK_LAME_PROGRAM, "--quiet", "-r", "-s", "8", "-m", "m", "--bitwidth", "16", "--signed",
       "--little-endian", "-b", "8", (dir / "silence.raw").string(), (dir / "long.mp3").string()});
  EXPECT_EQ(lame.exit_code, 0);
  return read_text(dir / "long.mp3");
}

// A WAV of `seconds` of a mono 16-bit tone at 22.05 kHz.
std::string wav(double seconds) {
  const auto samples = std::uint32_t(seconds * 22050);
  std::string b = "RIFF";
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += char(v >> (8 * i));
  };
  auto u16 = [&](unsigned v) { b += char(v & 0xff), b += char(v >> 8); };
  u32(36 + samples * 2);
  b += "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
  b += "data";
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) u16(i * 613u & 0x3fffu);
  return b;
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
  const char* reason;  // null: a file both take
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
    // A quoted value is cut between characters, its bad bytes and controls escaped.
    {"value_cut_inside_a_character", "sine_star.plist",
     [](const fs::path& f) {
       std::string accents = "x";
       for (int i = 0; i < 30; ++i) accents += "\xc3\xa9";
       set_key(f, "speed", "<real>" + accents + "</real>");
     },
     "speed "
     "\"x\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
     "\xc3\xa9...\" is not a number"},
    {"value_of_invalid_bytes", "objfind3.plist",
     [](const fs::path& f) { set_key(f, "angle", "<real>\xe9\xff&#x110000;</real>"); },
     "angle \"\\xe9\\xff"},
    {"value_with_a_new_line", "objfind3.plist",
     [](const fs::path& f) { set_key(f, "angle", "<real>1\nwarning: forged\x1b[2J</real>"); },
     "angle \"1\\nwarning: forged\\x1b[2J\" is not a number"},
    // Files that are not what they claim to be, or not in the pack.
    {"named_pipe", "level-1-bg.png",
     [](const fs::path& f) { replace(f, [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }); },
     "not a regular file"},
    {"named_pipe_font", "collegeb.ttf",
     [](const fs::path& f) { replace(f, [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }); },
     "not a regular file"},
    {"named_pipe_particles", "objfind3.plist",
     [](const fs::path& f) { replace(f, [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }); },
     "not a regular file"},
    {"named_pipe_sound", "success.mp3",
     [](const fs::path& f) { replace(f, [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }); },
     "not a regular file"},
    {"sparse_picture_of_3_gb", "level-1-bg.png",
     [](const fs::path& f) { fs::resize_file(f, std::uintmax_t(3) << 30); }, "a file over 64 MB"},
    {"sparse_plist_of_3_gb", "sine_star.plist",
     [](const fs::path& f) { fs::resize_file(f, std::uintmax_t(3) << 30); }, "a file over 8 MB"},
    {"sparse_sound_of_3_gb", "success.mp3",
     [](const fs::path& f) { fs::resize_file(f, std::uintmax_t(3) << 30); }, "a file over 16 MB"},
    {"link_to_process_memory", "level-1-obb-2.png",
     [](const fs::path& f) {
       replace(f, [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); });
     },
     "a link out of the pack folder"},
    {"link_to_a_picture_outside", "level-1-obb-3.png",
     [](const fs::path& f) {
       const fs::path outside = f.parent_path().parent_path() / "outside.png";
       fs::copy_file(f, outside, fs::copy_options::overwrite_existing);
       replace(f, [&](const fs::path& p) { fs::create_symlink(outside, p); });
     },
     "a link out of the pack folder"},
    {"link_within_the_pack", "level-1-obb-4.png",
     [](const fs::path& f) {
       fs::rename(f, f.parent_path() / "renamed.png");
       fs::create_symlink("renamed.png", f);
     },
     nullptr},
    // Sounds: an effect is held to ten seconds; the format is read from the bytes.
    {"long_mp3_effect", "success.mp3", [](const fs::path& f) { write_bytes(f, long_mp3(120)); },
     "a sound effect of 120 s, over the 10.0 s an effect may last"},
    {"long_wav_effect", "Change_Sound.mp3", [](const fs::path& f) { write_bytes(f, wav(30)); },
     "a sound effect of 30.0 s, over the 10.0 s an effect may last"},
    {"wav_named_mp3", "click 2.mp3", [](const fs::path& f) { write_bytes(f, wav(0.4)); }, nullptr},
    {"text_named_mp3", "Finger_Cut_Sond.mp3",
     [](const fs::path& f) { write_bytes(f, "ID3 but not really"); },
     "not an MP3, WAV or Ogg Vorbis sound"},
    // Fonts.
    {"font_without_latin_letters", "collegeb.ttf",
     [](const fs::path& f) {
       fs::copy_file(CASEBOOK_NOTO_EMOJI_TTF, f, fs::copy_options::overwrite_existing);
     },
     "font"},
    {"font_cut_short", "collegeb.ttf", [](const fs::path& f) { fs::resize_file(f, 3000); },
     "not a TrueType font that opens"},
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

// The peak resident memory either program may reach on any of these packs. On the generated
// pack the sim plays case 1 in about 50 MB and the checker checks it in about 45 MB (80 MB
// with the embedded zlib bomb refused); the sanitizers' shadow memory takes several times more.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakKb = 1024 * 1024;
#else
constexpr long kPeakKb = 256 * 1024;
#endif

class HostilePack : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostilePack, TheGameAndTheCheckerRefuseItForTheSameReason) {
  const Hostile& h = GetParam();
  const fs::path dir = testing::copy_of_pack(std::string("hostile_") + h.name);
  h.apply(dir / h.file);

  // The checker, run as the tool is: its lines "file: rule" for this file.
  const testing::Outcome check = testing::run_program({CASEBOOK_ASSETS_PROGRAM, "check", dir});
  EXPECT_LT(check.peak_kb, kPeakKb) << "the checker's peak memory";
  RecordProperty("checker_peak_kb", int(check.peak_kb));
  std::vector<std::string> rules;
  std::istringstream lines(check.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(std::string(h.file) + ": ", 0) == 0)
      rules.push_back(line.substr(std::strlen(h.file) + 2));
  }
  if (h.reason) {
    ASSERT_FALSE(rules.empty()) << "the checker passes " << h.file;
    EXPECT_TRUE(std::any_of(rules.begin(), rules.end(), [&](const std::string& r) {
      return r.find(h.reason) != std::string::npos;
    })) << ::testing::PrintToString(rules);
  } else {
    EXPECT_TRUE(rules.empty()) << ::testing::PrintToString(rules);
  }

  const fs::path script = testing::fresh_dir(std::string("hostile_run_") + h.name) / "s.txt";
  std::ofstream(script) << case_one_script();
  const testing::Outcome run =
      testing::run_program({CASEBOOK_SIM_PROGRAM, "--assets", dir.string(), script.string()});
  ASSERT_EQ(run.exit_code, 0) << "the game plays on";
  EXPECT_LT(run.peak_kb, kPeakKb) << "the game's peak memory";
  RecordProperty("game_peak_kb", int(run.peak_kb));
  const auto dump = nlohmann::json::parse(run.out);
  EXPECT_EQ(dump["scene"], "level_1");
  std::vector<std::string> warnings;
  for (const auto& e : dump["events"]) {
    const std::string text = e.value("text", "");
    EXPECT_EQ(text.find('\n'), std::string::npos) << "a log line is one line";
    if (e["kind"] == "log" && text.find("\"" + std::string(h.file) + "\"") != std::string::npos)
      warnings.push_back(text);
  }
  if (!h.reason) {
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    return;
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
