// The pack folder as generation leaves it: exactly this build's files, the font's notice among
// them in the font's load group, every case's files where the page looks for them, and someone
// else's folder left alone.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "app/load_groups.h"
#include "assets/generate.h"
#include "assets/load_plan.h"
#include "assets/manifest.h"
#include "assets/pack_common.h"
#include "cases/case_content.h"
#include "pack_fixture.h"

namespace casebook::assets {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& item : fs::directory_iterator(dir)) names.insert(item.path().filename());
  return names;
}

std::set<std::string> pack_names() {
  std::set<std::string> names{kFavicon};
  for (const Entry& e : manifest()) names.insert(e.file);
  return names;
}

TEST(PackFolder, AnotherGenerationLeavesNothingStaleBehind) {
  const fs::path outside = testing::fresh_dir("outside");
  write_text(outside / "keep.txt", "not the pack's");
  const fs::path pack = testing::fresh_dir("regenerated");
  generate_pack(pack, default_tools(), Style::labels);
  ASSERT_EQ(names_in(pack), pack_names());

  // What an older build, or a hand, left in the pack: a file no manifest names, a folder, a
  // link out of the pack, and a changed file of the pack.
  write_text(pack / "level-21-bg.png", "stale");
  fs::create_directories(pack / "old" / "deeper");
  write_text(pack / "old" / "deeper" / "part.png", "stale");
  fs::create_symlink(outside / "keep.txt", pack / "linked.txt");
  write_text(pack / "level-1-bg.png", "changed");
  generate_pack(pack, default_tools(), Style::labels);

  EXPECT_EQ(names_in(pack), pack_names());
  EXPECT_NE(text_of(pack / "level-1-bg.png"), "changed");
  EXPECT_EQ(text_of(outside / "keep.txt"), "not the pack's");  // the link's target stays
  for (const PlanLine& line : load_plan(pack)) {
    EXPECT_NE(line.file, "level-21-bg.png");
    EXPECT_NE(line.file, "linked.txt");
  }
}

TEST(PackFolder, AFolderOfOtherFilesIsRefusedUntouched) {
  const fs::path mine = testing::fresh_dir("not_a_pack");
  write_text(mine / "notes.txt", "mine");
  fs::create_directories(mine / "photos");
  EXPECT_THROW(generate_pack(mine, default_tools(), Style::labels), std::runtime_error);
  EXPECT_EQ(names_in(mine), (std::set<std::string>{"notes.txt", "photos"}));
  EXPECT_EQ(text_of(mine / "notes.txt"), "mine");

  const fs::path file = testing::fresh_dir("a_file") / "pack";
  write_text(file, "a file, not a folder");
  EXPECT_THROW(generate_pack(file, default_tools(), Style::labels), std::runtime_error);
  EXPECT_EQ(text_of(file), "a file, not a folder");
}

TEST(PackFolder, TheFontsNoticeTravelsWithTheFont) {
  const std::string notice = text_of(testing::generated_pack() / kFontNotice);
  // Debian's record of the font files' copyright and the whole of their licence.
  const std::string debian = text_of(default_tools().font_copyright);
  for (const char* line :
       {"Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.",
        "Bitstream Vera is a trademark of Bitstream, Inc.", "DejaVu changes are in public domain.",
        "Permission is hereby granted, free of charge, to any person obtaining a copy",
        "be included in all copies of one or more of the Font Software typefaces.",
        "THE FONT SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS",
        "Inc., respectively. For further information, contact: fonts at gnome dot"}) {
    EXPECT_NE(debian.find(line), std::string::npos) << line;
    EXPECT_NE(notice.find(std::string(line) + "\n"), std::string::npos) << line;
  }
  EXPECT_NE(notice.find(shared_files::kFont), std::string::npos);
  EXPECT_EQ(notice.find("GNU General Public"), std::string::npos);  // Debian's packaging only
  EXPECT_EQ(notice.find("\n.\n"), std::string::npos);

  // The page fetches it in the same bundle as the font.
  std::string font_group, notice_group;
  for (const PlanLine& line : load_plan(testing::generated_pack())) {
    if (line.file == shared_files::kFont) font_group = line.group;
    if (line.file == kFontNotice) notice_group = line.group;
  }
  EXPECT_FALSE(font_group.empty());
  EXPECT_EQ(notice_group, font_group);
}

TEST(PackFolder, EveryFileACaseLoadsIsInItsOwnGroupsOrSharedOnes) {
  std::map<std::string, std::string> group;
  for (const PlanLine& line : load_plan(testing::generated_pack())) group[line.file] = line.group;
  // The page opens case n once the title's, case select's, the shared search files and case
  // n's are in; what the case draws after its search comes in the later groups.
  for (int n = 1; n <= kCaseCount; ++n)
    for (const std::string& file : case_files(n)) {
      ASSERT_TRUE(group.contains(file)) << file;
      const std::string& g = group[file];
      EXPECT_TRUE(g == load_groups::kTitle || g == load_groups::kSelect ||
                  g == load_groups::kCases || g == load_groups::of_case(n) ||
                  g == load_groups::kCasesLater || g == load_groups::of_case_later(n))
          << "case " << n << " loads " << file << " of " << g;
    }
}

TEST(PackFolder, ACopyrightFileWithoutTheFontsStanzaIsAnError) {
  const fs::path dir = testing::fresh_dir("copyright");
  write_text(dir / "copyright",
             "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\n"
             "Files: debian/*\nCopyright: someone\nLicense: GPL-2+\n text\n");
  EXPECT_THROW(font_notice(dir / "copyright"), std::runtime_error);
  EXPECT_THROW(font_notice(dir / "missing"), std::runtime_error);
}

}  // namespace
}  // namespace casebook::assets
