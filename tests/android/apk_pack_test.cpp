// The game played from an APK, as on a device: the generated pack packed into assets/ by aapt
// and read through the asset manager (here a stand-in over the APK's zip entries). It must
// play as from the folder, to the same dumps and shots, and refuse the same hostile files for
// the same reasons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cases/case_play.h"

namespace {

namespace fs = std::filesystem;
using casetest::Script;
using nlohmann::json;

struct Ran {
  int status = -1;
  std::string out;
};

// Runs a shell command and keeps its standard output.
Ran run(const std::string& command) {
  Ran r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// A folder of this test's own, removed at the end.
class ApkPack : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("casebook-apk-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Packs a folder into an APK's assets/, as an app's build does.
  fs::path make_apk(const fs::path& pack, const std::string& name) {
    const fs::path manifest = dir_ / "AndroidManifest.xml";
    write_file(manifest,
               "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" "
               "package=\"org.casebook.apktest\"/>\n");
    const fs::path apk = dir_ / name;
    const Ran r = run(std::string(CASEBOOK_AAPT) + " package -f -M " + quoted(manifest) + " -A " +
                      quoted(pack) + " -F " + quoted(apk) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    return apk;
  }

  // Runs a sim in a folder of its own (where its shots go) on the script; its output.
  Ran play(const std::string& sim, const std::string& pack_args, const Script& script,
           const std::string& where) {
    const fs::path folder = dir_ / where;
    fs::create_directories(folder);
    write_file(folder / "script.sim", script.text());
    return run("cd " + quoted(folder) + " && " + sim + " " + pack_args + " script.sim 2>&1");
  }

  fs::path dir_;
};

std::vector<json> dumps_of(const std::string& out) {
  std::vector<json> dumps;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    dumps.push_back(json::parse(out.substr(start, end - start), nullptr, false));
  return dumps;
}

TEST_F(ApkPack, Case1PlaysFromTheApkToTheSameDumpsAndShotsAsFromTheFolder) {
  const fs::path apk = make_apk(CASEBOOK_ASSET_PACK, "casebook.apk");
  ASSERT_TRUE(fs::exists(apk));

  // The title; case 1 with a hint's sparkle and the items' bursts still in the air; the
  // suspects' cards; the solved case.
  const json& layout = casetest::opening_dump();
  Script s;
  s.line("dump").line("shot title.png");
  s.open_case1().tap(casetest::kHintButton).until(0.5);
  casetest::find_all_items(s, layout, 1.0).until(5.2).dump("found").line("shot found.png");
  s.until(9.0).tap(casetest::kCentre).until(9.5).dump("cards").line("shot cards.png");
  s.tap(casetest::kLeftCard).until(9.5 + 10.4).tap(casetest::kArrest).until(9.5 + 14);
  s.dump("solved").line("shot solved.png");

  const Ran folder =
      play(CASEBOOK_SIM_PATH, "--assets " + quoted(CASEBOOK_ASSET_PACK), s, "folder");
  const Ran packed = play(CASEBOOK_SIM_APK_PATH, "--apk " + quoted(apk), s, "apk");
  ASSERT_EQ(folder.status, 0) << folder.out;
  ASSERT_EQ(packed.status, 0) << packed.out;
  EXPECT_EQ(packed.out, folder.out);

  // The folder's run itself loaded everything and solved the case.
  const std::vector<json> dumps = dumps_of(folder.out);
  ASSERT_EQ(dumps.size(), 4u);
  for (const json& d : dumps)
    for (const std::string& line : simtest::logs(d))
      EXPECT_EQ(line.find("warning"), std::string::npos) << line;
  EXPECT_EQ(dumps[1].at("scene"), "level_1");
  EXPECT_GE(casetest::count_named(dumps[1], "found_effect"), 1) << "no bursts in the air";
  EXPECT_TRUE(simtest::on_screen(simtest::node(dumps[3], "solved_banner")));

  if (!CASEBOOK_SHOTS) return;
  for (const char* shot : {"title.png", "found.png", "cards.png", "solved.png"}) {
    const std::string a = read_file(dir_ / "folder" / shot);
    EXPECT_GT(a.size(), 1000u) << shot;
    EXPECT_TRUE(a == read_file(dir_ / "apk" / shot)) << shot << " differs";
  }
}

TEST_F(ApkPack, HostileEntriesAreRefusedForTheFoldersReasons) {
  // The pack with an oversized particle definition and one whose picture is named out of the
  // pack, where a file of that name waits (beside the folder; outside assets/ in the APK).
  const fs::path pack = dir_ / "hostile";
  fs::copy(CASEBOOK_ASSET_PACK, pack, fs::copy_options::recursive);
  write_file(pack / "objfind3.plist", std::string((8u << 20) + 1, ' '));
  std::string star = read_file(pack / "sine_star.plist");
  const std::string texture = "<string>particle-star.png</string>";
  ASSERT_NE(star.find(texture), std::string::npos);
  star.replace(star.find(texture), texture.size(), "<string>../outside.png</string>");
  write_file(pack / "sine_star.plist", star);
  fs::copy_file(pack / "particle-star.png", dir_ / "outside.png");
  const fs::path apk = make_apk(pack, "hostile.apk");
  const Ran added = run("cd " + quoted(dir_) + " && " + CASEBOOK_AAPT + " add " + quoted(apk) +
                        " outside.png 2>&1");
  ASSERT_EQ(added.status, 0) << added.out;

  const json& layout = casetest::opening_dump();
  Script s;
  s.open_case1().tap(casetest::kHintButton).until(0.5);
  casetest::find_all_items(s, layout, 1.0).until(5.2).dump("found");
  const Ran folder = play(CASEBOOK_SIM_PATH, "--assets " + quoted(pack), s, "folder");
  const Ran packed = play(CASEBOOK_SIM_APK_PATH, "--apk " + quoted(apk), s, "apk");
  ASSERT_EQ(folder.status, 0) << folder.out;
  ASSERT_EQ(packed.status, 0) << packed.out;
  EXPECT_EQ(packed.out, folder.out);

  std::string warnings;
  for (const json& d : dumps_of(packed.out))
    for (const std::string& line : simtest::logs(d)) warnings += line + "\n";
  EXPECT_NE(warnings.find("\"objfind3.plist\": a file over 8 MB"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("\"../outside.png\": missing"), std::string::npos) << warnings;
}

}  // namespace
