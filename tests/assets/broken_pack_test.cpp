// Copies of the generated pack broken one way each: the check names the file and the rule.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "assets/generate.h"
#include "pack_fixture.h"

namespace casebook::assets {
namespace {

namespace fs = std::filesystem;
using testing::read_picture;
using testing::write_picture;

// Each case copies the generated pack, damages the copy, runs check_pack over it and looks through
// the reported lines. The helpers rewrite one file in place, so a picture or text is read whole
// into memory before its path is written again. The table drives one parameterised test, which
// demands a line that begins with the damaged file's name and contains words of the rule. Two more
// tests cover a pack that names its textures differently, which must pass, and a copy damaged in
// four ways at once. The damage must be done between making the copy and checking it, and it
// touches only that copy.
void write_text(const fs::path& file, const std::string& text) {
  write_file(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Replaces a picture by a plain one of another size.
void resize(const fs::path& file, int w, int h) {
  // The fill has alpha 255 throughout, so the new picture is solid right up to its edges. Nothing
  // of the old picture is read or kept.
  write_picture(file, Image(w, h, Colour{200, 100, 50, 255}));
}

// Shifts every pixel of a picture `dx` columns to the right, keeping its size.
void shift_right(const fs::path& file, int dx) {
  const Image img = read_picture(file);
  // A second image is needed: moving pixels from left to right within one image would read columns
  // that had already been overwritten.
  Image moved(img.width, img.height);
  for (int y = 0; y < img.height; ++y) {
    // Columns pushed past the right edge are dropped. With a width of 100 and dx 6, source columns
    // 0..93 land on 6..99 and 94..99 are lost, while columns 0..5 receive nothing.
    for (int x = 0; x + dx < img.width; ++x) moved.set(x + dx, y, img.at(x, y));
  }
  write_picture(file, moved);
}

// Pads a picture with clear rows above and below, keeping its centre.
void pad_rows(const fs::path& file, int rows) {
  const Image img = read_picture(file);
  // The height grows by twice `rows` because the same margin goes on top and below. With 40 rows
  // the box becomes 80 pixels taller, and the drawn content stays at its centre.
  Image padded(img.width, img.height + 2 * rows);
  draw_image(padded, img, 0, rows);
  write_picture(file, padded);
}

// Paints over the opaque pixels of a picture.
void recolour(const fs::path& file) {
  Image img = read_picture(file);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      // Clear pixels are left alone, so the outline survives and only the colours stop matching. A
      // half-clear pixel becomes fully opaque.
      if (img.at(x, y).a > 0) img.set(x, y, Colour{0, 200, 0, 255});
    }
  }
  write_picture(file, img);
}

// Replaces the first `from` in a text file by `to`.
void replace_in(const fs::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // ASSERT leaves only this helper, not the test that called it, but the test is still marked as
  // failed. It also keeps npos away from replace, which would throw out_of_range.
  ASSERT_NE(text.find(from), std::string::npos) << file << " lacks " << from;
  text.replace(text.find(from), from.size(), to);
  write_text(file, text);
}

// One way to break the pack. The name serves both as the name of the copy and as the suffix of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct Breakage {
  const char* name;
  std::function<void(const fs::path&)> apply;
  const char* file;  // the file the shortfall must name
  const char* rule;  // words of the rule it must state
};

// GoogleTest finds this overload through the namespace of Breakage and prints the row's name;
// without it a parameter would show up as raw bytes.
void PrintTo(const Breakage& b, std::ostream* os) {
  *os << b.name;
}

// The fixture holds no state and only fixes the parameter type that GetParam returns.
class BrokenPack : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenPack, ReportsTheShortfall) {
  const Breakage& b = GetParam();
  const fs::path dir = testing::copy_of_pack(b.name);
  b.apply(dir);
  const auto found = testing::lines(check_pack(dir).shortfalls);
  // The colon and space belong to the prefix, so a longer file name that merely starts with the
  // same letters does not match.
  const std::string prefix = std::string(b.file) + ": ";
  // One matching line is enough, since a single damage may break several rules. Shifting
  // part-3.png, for example, is expected to give both an overlap and an uncovered gap, which two
  // rows of the table look for separately.
  const bool reported = std::any_of(found.begin(), found.end(), [&](const std::string& line) {
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // starts-with test.
    return line.rfind(prefix, 0) == 0 && line.find(b.rule) != std::string::npos;
  });
  EXPECT_TRUE(reported) << "expected \"" << prefix << "..." << b.rule << "...\" among\n"
                        << ::testing::PrintToString(found);
}

// The card sizes follow from the card's centre at (512, 384). A card 900 wide spans x 62..962 and
// so passes the next button's centre at 950. At 440 high it spans y 164..604, below the home
// button's centre at 620; at 600 high it spans 84..684 and reaches it.
const Breakage kBreakages[] = {
    {"missing_file", [](const fs::path& d) { fs::remove(d / "level-7-obb-2.png"); },
     "level-7-obb-2.png", "missing"},
    {"directory_in_place_of_a_file",
     [](const fs::path& d) {
       // The file has to go first, because create_directory does not replace an existing file.
       // Afterwards the name still exists, so the rule expected is about the kind of file and not
       // about absence.
       fs::remove(d / "level.png");
       fs::create_directory(d / "level.png");
     },
     "level.png", "not a regular file"},
    {"not_a_png", [](const fs::path& d) { write_text(d / "suspects-bg.png", "not a picture"); },
     "suspects-bg.png", "not a PNG"},
    {"png_cut_short", [](const fs::path& d) { fs::resize_file(d / "level-4-bg.png", 100); },
     "level-4-bg.png", "not a PNG"},
    {"card_covers_next", [](const fs::path& d) { resize(d / "level-3.png", 900, 440); },
     "level-3.png", "overlaps the button next.png"},
    {"card_covers_home", [](const fs::path& d) { resize(d / "level-5.png", 900, 600); },
     "level-5.png", "overlaps the button home-5.png"},
    {"card_touches_back",  // back.png spans x 38..128: a card reaching x 128 touches it
     [](const fs::path& d) { resize(d / "level-6.png", 768, 440); }, "level-6.png",
     "overlaps the button back.png"},
    {"suspect_cards_overlap",
     [](const fs::path& d) { resize(d / "level-5-criminal.png", 1050, 400); },
     "level-5-criminal.png", "suspect cards overlap"},
    {"items_overlap", [](const fs::path& d) { resize(d / "level-2-obb-1.png", 150, 150); },
     "level-2-obb-1.png", "items of the room overlap"},
    {"bar_icon_too_tall",
     [](const fs::path& d) { resize(d / "level-1-panel-evidence.png", 100, 120); },
     "level-1-panel-evidence.png", "does not fit on the item bar"},
    {"hint_button_too_big", [](const fs::path& d) { resize(d / "Icon-Small.png", 120, 120); },
     "Icon-Small.png", "larger than 40 x 40"},
    {"photo_off_the_camera", [](const fs::path& d) { resize(d / "photo-3.png", 700, 260); },
     "photo-3.png", "does not lie on the camera"},
    {"jigsaw_part_moved", [](const fs::path& d) { shift_right(d / "part-3.png", 6); }, "part-3.png",
     "overlap at their places"},
    {"jigsaw_part_moved_leaves_gap", [](const fs::path& d) { shift_right(d / "part-3.png", 6); },
     "part-1.png .. part-5.png", "uncovered"},
    {"jigsaw_part_missing_piece",
     [](const fs::path& d) { resize(d / "evidence-part-2.png", 2, 2); },
     "evidence-part-1.png .. evidence-part-5.png", "uncovered"},
    {"loose_part_starts_on_its_place", [](const fs::path& d) { pad_rows(d / "part-2.png", 40); },
     "part-2.png", "already overlaps its place"},
    {"part_not_from_full_evidence", [](const fs::path& d) { recolour(d / "evidence-part-4.png"); },
     "evidence-part-4.png", "does not show the part of full-evidence.png"},
    {"not_an_mp3", [](const fs::path& d) { write_text(d / "click 2.mp3", "ID3 but nothing"); },
     "click 2.mp3", "not an MP3"},
    {"not_a_font", [](const fs::path& d) { write_text(d / "collegeb.ttf", "no font here"); },
     "collegeb.ttf", "not a TrueType font"},
    {"plist_not_xml", [](const fs::path& d) { write_text(d / "objfind3.plist", "<plist><dict>"); },
     "objfind3.plist", "does not parse"},
    {"plist_key_missing",
     [](const fs::path& d) {
       // The key is present here but its value is no number, so the expected rule quotes the
       // value. The row below leaves the key out altogether.
       write_text(d / "sine_star.plist",
                  "<plist><dict><key>duration</key><string>long</string></dict></plist>");
     },
     "sine_star.plist", "duration \"long\" is not a number"},
    {"plist_key_missing_really",
     [](const fs::path& d) {
       // The file parses and holds a valid number under another key, so the missing duration is
       // reported as such and not as a parse error.
       write_text(d / "sine_star.plist",
                  "<plist><dict><key>maxParticles</key><integer>5</integer></dict></plist>");
     },
     "sine_star.plist", "particle key duration missing"},
    {"plist_texture_outside_the_pack",
     [](const fs::path& d) {
       // Only the front of the texture name changes, which gives it a folder part. The rule
       // rejects the name itself, whether or not such a file exists.
       replace_in(d / "sine_star.plist", "<string>particle-", "<string>../secret-");
     },
     "sine_star.plist", "is not a plain file name"},
    {"plist_texture_missing", [](const fs::path& d) { fs::remove(d / "particle-burst.png"); },
     "objfind3.plist", "particle texture particle-burst.png cannot be used: missing"},
};

// The generator turns row names into test names such as
// Check/BrokenPack.ReportsTheShortfall/missing_file, so one row can be run by name through a
// filter.
INSTANTIATE_TEST_SUITE_P(Check, BrokenPack, ::testing::ValuesIn(kBreakages),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A pack's particle definitions may name textures of their own: the placeholder pack's
// texture names are its own choice, not names the game asks for.
TEST(BrokenPackCheck, ParticleTexturesAreTheOnesThePackNames) {
  const fs::path dir = testing::copy_of_pack("own_textures");
  for (const char* plist : {"objfind3.plist", "sine_star.plist"}) {
    std::ifstream in(dir / plist);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Replacing just the prefix keeps the rest of the name: particle-burst.png becomes
    // fx-burst.png, which is what the renames below produce.
    const std::string from = "<string>particle-", to = "<string>fx-";
    ASSERT_NE(text.find(from), std::string::npos) << plist;
    text.replace(text.find(from), from.size(), to);
    write_text(dir / plist, text);
  }
  // The files must be renamed to match the edited definitions, or the check would report their
  // textures as missing.
  fs::rename(dir / "particle-burst.png", dir / "fx-burst.png");
  fs::rename(dir / "particle-star.png", dir / "fx-star.png");
  // Comparing with an empty list, instead of asking whether it is empty, makes a failure print the
  // unexpected lines.
  EXPECT_EQ(testing::lines(check_pack(dir).shortfalls), std::vector<std::string>{});
}

// The four damages are of different kinds: an absent file, a file that is no picture, a card that
// is too wide and a shifted jigsaw part. All four must be named in one run, so the check may not
// stop at its first finding. Further lines are allowed.
TEST(BrokenPackCheck, ReportsEveryShortfallOfACopyBrokenManyWays) {
  const fs::path dir = testing::copy_of_pack("many_ways");
  fs::remove(dir / "jail.png");
  write_text(dir / "level-9-bg.png", "text");
  resize(dir / "level-12.png", 900, 440);
  shift_right(dir / "evidence-part-5.png", 8);
  const auto found = testing::lines(check_pack(dir).shortfalls);
  for (const char* file :
       {"jail.png: ", "level-9-bg.png: ", "level-12.png: ", "evidence-part-5.png: "}) {
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [&](const std::string& l) { return l.rfind(file, 0) == 0; }))
        << file << " not reported among " << ::testing::PrintToString(found);
  }
}

}  // namespace
}  // namespace casebook::assets
