// Outputs written and closed with every failure told: full disks, removed folders, named pipes
// with and without a reader (never waited on), folders, and the files that must not be one.
#include "engine/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The process id keeps test runs going on at the same time out of each other's folders, and
// clearing first drops what an earlier process with the same id may have left. The folder stays
// behind after the test.
fs::path fresh_dir(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(OutputFile, EveryFailedWriteIsToldInOneLineAndNothingWaits) {
  const fs::path dir = fresh_dir("casebook-output");
  const fs::path gone = dir / "gone";
  fs::create_directories(gone);
  fs::remove(gone);
  const fs::path lonely_pipe = dir / "lonely.fifo";
  ASSERT_EQ(::mkfifo(lonely_pipe.c_str(), 0600), 0);
  const fs::path read_pipe = dir / "read.fifo";
  ASSERT_EQ(::mkfifo(read_pipe.c_str(), 0600), 0);
  // A plain read-only open of a named pipe waits for a writer, so this one must not block. The
  // descriptor has to stay open until the loop ends, or this pipe would become a second pipe with
  // no reader.
  const int reader = ::open(read_pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string big(1 << 20, 'x');  // more than any pipe holds

  struct Case {
    const char* name;
    fs::path path;
    const char* reason;  // null: written
  } cases[] = {
      {"a file", dir / "out.txt", nullptr},
      {"the null device", "/dev/null", nullptr},
      {"a full disk", "/dev/full", "No space left on device"},
      {"a removed folder", gone / "out.txt", "No such file or directory"},
      {"a folder", dir, "Is a directory"},
      {"a named pipe with no reader", lonely_pipe, "a named pipe with no reader"},
      {"a named pipe with a reader that never reads", read_pipe, "a named pipe or a socket"},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const bool written = engine::write_output(c.path.string(), big, error);
    // The limit is checked only once the call has returned: a slow write fails here, while one
    // that never returned would hang the test.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
    if (!c.reason) {
      EXPECT_TRUE(written) << c.name << ": " << error;
      continue;
    }
    EXPECT_FALSE(written) << c.name;
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with these words and the quoted path.
    EXPECT_EQ(error.rfind("cannot write \"" + c.path.string() + "\": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  ::close(reader);
  // The loop's first case wrote this file, and its bytes must be intact after the failures that
  // followed.
  std::ifstream in(dir / "out.txt", std::ios::binary);
  std::ostringstream back;
  back << in.rdbuf();
  EXPECT_EQ(back.str(), big);

  // Written piece by piece: each write is checked, and a file opened anew is emptied.
  engine::OutputFile file;
  std::string error;
  // Opening the full device succeeds and only writing fails, so the 15 bytes below must be
  // reported by the write itself, not held in a buffer until the close.
  ASSERT_TRUE(file.open("/dev/full", error)) << error;
  EXPECT_FALSE(file.write("frame 0.016667\n", error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  // The same object is opened again with no close after its failed write. The file still holds
  // 1048576 bytes from the loop, so a size of 5 at the end shows that it was emptied.
  ASSERT_TRUE(file.open((dir / "out.txt").string(), error)) << error;
  EXPECT_TRUE(file.write("dump\n", error)) << error;
  EXPECT_TRUE(file.close(error)) << error;
  EXPECT_EQ(fs::file_size(dir / "out.txt"), 5u);
}

TEST(OutputFile, TwoNamesOfOneFileAreTheSameOutput) {
  const fs::path dir = fresh_dir("casebook-output-same");
  std::ofstream(dir / "a.txt") << "a";
  std::ofstream(dir / "b.txt") << "b";
  fs::create_symlink(dir / "a.txt", dir / "link.txt");
  // Names of files that do not exist yet are compared too. The folder "sub" is never made, so the
  // path through "sub/.." counts as another output, although tidying its text alone would make the
  // two names equal.
  struct Case {
    fs::path first, second;
    bool same;
  } cases[] = {
      {dir / "a.txt", dir / "a.txt", true},
      {dir / "a.txt", dir / "." / "a.txt", true},
      {dir / "link.txt", dir / "a.txt", true},
      {dir / "new.txt", dir / "sub" / ".." / "new.txt", false},
      {dir / "new.txt", dir / "." / "new.txt", true},
      {dir / "a.txt", dir / "b.txt", false},
      {dir / "new.txt", dir / "other.txt", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::same_output(c.first.string(), c.second.string()), c.same)
        << c.first << " and " << c.second;
}

}  // namespace
