// What the screens really load, held against the manifest: the sim plays the title, the case
// select screen and the cases, and its events name every file the game asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "assets/manifest.h"
#include "cases/case_content.h"
#include "pack_fixture.h"

namespace casebook::assets {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// The dumps of one sim run of `script` on the pack in `assets`.
std::vector<nlohmann::json> play(const fs::path& assets, const std::string& script,
                                 const std::string& name) {
  const fs::path file = testing::fresh_dir(name) / "script.txt";
  std::ofstream(file) << script;
  const testing::Outcome run =
      testing::run_program({CASEBOOK_SIM_PROGRAM, "--assets", assets.string(), file.string()});
  EXPECT_EQ(run.exit_code, 0) << name;
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
  return dumps;
}

// The files named by the engine's "cannot load" warnings among `events` (only those of
// pictures and fonts with `sounds` false).
Names unloadable(const nlohmann::json& events, bool sounds = true) {
  static const std::regex warning(R"re(warning: cannot load (\w+) "([^"]*)"(: .*)?)re");
  Names files;
  for (const auto& e : events) {
    std::smatch m;
    const std::string text = e.value("text", "");
    if (e["kind"] == "log" && std::regex_match(text, m, warning) &&
        (sounds || (m[1] != "sound" && m[1] != "music")))
      files.insert(m[2]);
  }
  return files;
}

// The manifest files of the given kinds among `files`.
Names of_kind(const std::vector<std::string>& files, std::initializer_list<Kind> kinds) {
  Names out;
  for (const std::string& f : files) {
    const Entry* e = find_entry(f);
    if (e && std::find(kinds.begin(), kinds.end(), e->kind) != kinds.end()) out.insert(f);
  }
  return out;
}

// Files the manifest lacks, or lists as another kind.
Names not_listed_as(const Names& files, std::initializer_list<Kind> kinds) {
  Names out;
  for (const std::string& f : files) {
    const Entry* e = find_entry(f);
    if (!e || std::find(kinds.begin(), kinds.end(), e->kind) == kinds.end()) out.insert(f);
  }
  return out;
}

// Opening case K from its card on a pack that holds only the pictures the way there needs:
// every other picture and the font warn as case select or the case's set-up asks for them, so
// the warnings list what the case loads (the sounds, absent too, warn as they play). One run per
// case, since each file warns once per process.
TEST(ScreensLoad, EachCaseSetUpLoadsThePicturesAndFontItsRowLists) {
  const fs::path pack = testing::fresh_dir("way_in_only");
  std::vector<std::string> kept{"Play.png", "next.png"};
  for (int k = 1; k <= kCaseCount; ++k) kept.push_back("level-" + std::to_string(k) + ".png");
  for (const std::string& f : kept) fs::copy_file(testing::generated_pack() / f, pack / f);

  for (int k = 1; k <= kCaseCount; ++k) {
    std::string script;
    for (int n = 1; n < kCaseCount; ++n) script += "flag " + std::to_string(n) + " 2\n";
    script += "wait 0.1\ntap 696 323\nwait 0.1\n";
    for (int page = 1; page < k; ++page) script += "tap 950 384\n";
    script += "dump\ntap 512 384\nwait 0.1\ndump\n";
    const auto dumps = play(pack, script, "case_" + std::to_string(k));
    ASSERT_EQ(dumps.size(), 2u) << "case " << k;
    const nlohmann::json& opened = dumps[1];
    ASSERT_EQ(opened["scene"], "level_" + std::to_string(k));
    EXPECT_EQ(not_listed_as(unloadable(dumps[0]["events"], false), {Kind::picture}), Names{})
        << "title and case select pictures missing from the manifest";

    // Case select asks for the first pictures of the case it shows (decoded ahead of the tap),
    // so those of case K warn there.
    Names loaded = unloadable(opened["events"], false);
    for (const std::string& f : unloadable(dumps[0]["events"], false))
      if (std::ranges::count(case_first_pictures(k), f) > 0) loaded.insert(f);
    EXPECT_EQ(not_listed_as(loaded, {Kind::picture, Kind::font}), Names{}) << "case " << k;
    if (opened["nodes"].empty()) continue;  // not built yet: a screen with nothing on it
    EXPECT_EQ(loaded, of_kind(case_files(k), {Kind::picture, Kind::font})) << "case " << k;
  }
}

// Case 1 played to its solved banner, with paging and a hint on the way, and back to the
// title: nothing fails to load from the generated pack, and the sounds and particle
// definitions that turn up are exactly the manifest's.
TEST(ScreensLoad, PlayingThroughUsesTheManifestsSoundsAndParticles) {
  const CaseContent& c = case_content(1);
  std::ostringstream s;
  s << "wait 0.5\ndump\ntap 696 323\nwait 0.1\ndump\n"  // title, then case select
    << "tap 950 384\nwait 0.5\ntap 83 384\nwait 0.5\n"  // next and back
    << "tap 512 384\nwait 0.5\ndump\n"                  // case 1
    << "tap 980 37\nwait 1.1\n";                        // a hint
  for (const engine::Point& p : c.clue_points) s << "tap " << p.x << " " << p.y << "\nwait 1.1\n";
  s << "tap " << c.evidence_point.x << " " << c.evidence_point.y << "\nwait 4.5\n"
    << "tap 512 384\nwait 0.6\ntap 250 384\nwait 10.5\n"             // evidence card, the criminal
    << "tap 240 120\nwait 3.2\ndump\n"                               // arrest, solved
    << "tap 512 200\nwait 0.1\ndump\ntap 50 620\nwait 0.1\ndump\n";  // level button, home
  const auto dumps = play(testing::generated_pack(), s.str(), "play_through");
  ASSERT_EQ(dumps.size(), 6u);

  std::vector<std::string> scenes;
  Names failed, sounds, pictures, particles;
  for (const auto& d : dumps) {
    for (const auto& e : d["events"]) {
      if (e["kind"] == "scene") scenes.push_back(e["name"]);
      if (e["kind"] == "effect" || (e["kind"] == "music" && e["op"] == "play")) {
        sounds.insert(e["file"]);
      }
    }
    failed.merge(unloadable(d["events"]));
    for (const auto& n : d["nodes"]) {
      if (n.contains("image")) pictures.insert(n["image"]);
      if (n.contains("file")) particles.insert(n["file"]);
    }
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"HelloWorld", "level_screen", "level_1",
                                              "level_screen", "HelloWorld"}));
  EXPECT_EQ(dumps[3]["flags"][0], 2) << "case 1 was not solved on the way";
  EXPECT_EQ(failed, Names{});
  EXPECT_EQ(not_listed_as(pictures, {Kind::picture}), Names{});

  std::vector<std::string> all;
  for (const Entry& e : manifest()) all.push_back(e.file);
  EXPECT_EQ(sounds, of_kind(all, {Kind::sound, Kind::music}));
  EXPECT_EQ(particles, of_kind(all, {Kind::particles}));
}

}  // namespace
}  // namespace casebook::assets
