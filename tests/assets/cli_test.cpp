// The casebook-assets program: exit codes and report lines.
#include <gtest/gtest.h>

#include "assets/manifest.h"
#include "pack_fixture.h"

namespace casebook::assets {
namespace {

using testing::Outcome;

// Runs the program with `args`.
Outcome run(std::vector<std::string> args) {
  // The program's path goes in front of the arguments, where run_program takes the program to
  // start. `args` is a copy, so the caller's list stays as it was.
  args.insert(args.begin(), CASEBOOK_ASSETS_PROGRAM);
  return testing::run_program(args);
}

// In order: no command, no folder, an unknown command and a folder that does not exist. Code 2
// keeps these apart from code 1, which means that a pack was checked and fell short.
TEST(Cli, UsageErrorsExitWithTwo) {
  EXPECT_EQ(run({}).exit_code, 2);
  EXPECT_EQ(run({"check"}).exit_code, 2);
  EXPECT_EQ(run({"paint", "/tmp"}).exit_code, 2);
  EXPECT_EQ(run({"check", "/nonexistent/casebook-pack"}).exit_code, 2);
}

TEST(Cli, CheckExitsZeroOnlyWhenNothingFallsShort) {
  const Outcome good = run({"check", testing::generated_pack().string()});
  EXPECT_EQ(good.exit_code, 0);
  // The leading colon and space pin the whole number; without them "10 shortfalls" would match
  // too.
  EXPECT_NE(good.out.find(": 0 shortfalls\n"), std::string::npos) << good.out;

  // The files are removed from a copy because the generated pack also serves other tests.
  const auto dir = testing::copy_of_pack("cli_broken");
  std::filesystem::remove(dir / "lock.png");
  std::filesystem::remove(dir / "touch.mp3");
  const Outcome bad = run({"check", dir.string()});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.out.find("lock.png: missing (picture)\n"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("touch.mp3: missing (sound)\n"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find(": 2 shortfalls\n"), std::string::npos) << bad.out;
}

TEST(Cli, GenerateWritesAPackThatChecks) {
  // The test creates neither "nested" nor "pack", so generate has to make the missing folders
  // itself.
  const auto dir = testing::fresh_dir("cli_generated") / "nested" / "pack";
  EXPECT_EQ(run({"generate", dir.string()}).exit_code, 0);
  EXPECT_EQ(run({"check", dir.string()}).exit_code, 0);
  // An option alone does not stand in for the folder, so this counts as a usage error.
  EXPECT_EQ(run({"generate", "--labels"}).exit_code, 2);
  EXPECT_EQ(run({"generate", "--bogus", dir.string()}).exit_code, 2);
}

TEST(Cli, LabelsGivesTheLabelledPackAtTheSameSizes) {
  const auto dir = testing::fresh_dir("cli_labels");
  ASSERT_EQ(run({"generate", "--labels", dir.string()}).exit_code, 0);
  EXPECT_EQ(run({"check", dir.string()}).exit_code, 0);
  for (const Entry& e : manifest()) {
    if (e.kind != Kind::picture || e.role == Role::particle_texture) continue;
    const Image labelled = testing::read_picture(dir / e.file);
    const Image drawn = testing::read_picture(testing::generated_pack() / e.file);
    EXPECT_EQ(labelled.width, drawn.width) << e.file;
    EXPECT_EQ(labelled.height, drawn.height) << e.file;
    // Equal sizes keep the layout rules satisfied, while differing pixels prove that the option
    // had an effect.
    EXPECT_NE(labelled.rgba, drawn.rgba) << e.file << " is the same in both packs";
  }
}

}  // namespace
}  // namespace casebook::assets
