// The sim's command-line and script contract, which outside scripts rely on.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/sim_runner.h"

namespace {

using simtest::run_sim;

// How one run ended: the exit code, or -1 when the sim did not exit by itself, and its standard
// output and error mixed in one string.
struct Result {
  int status;
  std::string out;
};

// The arguments are pasted into a shell command unquoted, so the shell splits "--size 0 10" into
// three words. Standard input is /dev/null: a run that reads its script from there meets the end
// of input at once instead of waiting on the terminal.
Result shell(const std::string& args) {
  const std::string command = std::string(CASEBOOK_SIM_PATH) + " " + args + " 2>&1 </dev/null";
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // The loop above has read to the end of the output, so the sim is not cut off by a closed pipe.
  // pclose returns a wait status, not the exit code, hence the decoding below.
  const int raw = pclose(p);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

TEST(SimCommandLine, HelpAndBadArguments) {
  const Result help = shell("--help");
  EXPECT_EQ(help.status, 0);
  // Each entry must appear word for word in the help text, so rewording a command's usage there
  // breaks this test.
  for (const char* word : {"usage:", "tap X Y", "wait S", "surface W H", "flag N V", "dump",
                           "shot FILE", "--assets DIR", "--size W H"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;

  struct Case {
    const char* args;
    // A fragment to be found anywhere in the output, since shell() joins both streams; the exit
    // status must be 2 in every case.
    const char* message;
  } cases[] = {{"--bogus", "unknown option"},
               {"/no/such/script.txt", "cannot read script"},
               {"--size 0 10", "--size needs two positive integers"},
               {"--size 800x 600", "--size needs two positive integers"},
               {"--size 800", "--size needs two positive integers"},
               {"--assets", "--assets needs a folder"},
               {"--assets /no/such/folder", "--assets: no folder '/no/such/folder'"},
               {"--assets /etc/hostname", "--assets: no folder"},
               {"--size 100000 100000", "--size needs two positive integers up to 4096"},
               {"a.txt b.txt", "more than one script"}};
  for (const auto& c : cases) {
    const Result r = shell(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
  }
}

TEST(SimScript, AMalformedLineStopsTheRunWithItsNumber) {
  const char* bad[] = {"tap 1",          "tap a b",    "wait",        "wait -1",
                       "flag 21 2",      "flag 1 1.5", "flag 1 1e10", "surface 0 5",
                       "surface 1e10 5", "jump 3",     "dump now",    "shot"};
  for (const char* line : bad) {
    // The dump, the comment and the blank line come first, so the bad line is the fourth: comments
    // and blank lines count towards the number reported.
    auto run = run_sim(std::string("dump\n# a comment\n\n") + line + "\ndump\n");
    EXPECT_EQ(run.status, 2) << line;
    // One dump shows both halves of the rule: the line before the bad one ran, and the dump after
    // it did not.
    EXPECT_EQ(run.dumps.size(), 1u) << "nothing after the bad line runs: " << line;
    EXPECT_NE(run.stderr_text.find("line 4"), std::string::npos) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(line), std::string::npos) << run.stderr_text;
  }
}

// Numbers out of their ranges end the run at once with the line and the reason: nothing of
// the line reaches the game.
TEST(SimScript, ALineOutOfRangeIsNamedWithWhyAndEndsTheRun) {
  struct Case {
    const char* line;
    // The start of the reason is enough, as it is matched directly after the quoted line; "tap
    // takes 2 numbers" may go on with more words.
    const char* reason;
  } cases[] = {
      {"wait 1e17", "wait takes 0 to 3600 seconds"},
      {"wait 1e18", "wait takes 0 to 3600 seconds"},
      {"wait 3600.5", "wait takes 0 to 3600 seconds"},
      {"wait inf", "inf is not a finite number"},
      {"tap 1e300 -1e300", "tap takes points within 10000 of the origin"},
      {"move 5 -10001", "move takes points within 10000"},
      {"down nan 3", "nan is not a finite number"},
      {"surface 100000 100000", "surface takes 1 to 4096 pixels a side"},
      {"surface 4097 10", "surface takes 1 to 4096 pixels a side"},
      {"flag 1 999", "flag takes the values 1 (not solved) or 2 (solved)"},
      {"flag 1 0", "flag takes the values 1"},
      {"flag 0 2", "flag takes cases 1 to 20"},
      {"tap 1", "tap takes 2 numbers"},
      {"jump 3", "no such command"},
  };
  for (const auto& c : cases) {
    auto run = run_sim(std::string("dump\n") + c.line + "\ndump\n");
    EXPECT_EQ(run.status, 2) << c.line;
    EXPECT_EQ(run.dumps.size(), 1u) << c.line;
    EXPECT_NE(run.stderr_text.find(std::string("line 2: cannot run '") + c.line + "': " + c.reason),
              std::string::npos)
        << run.stderr_text;
  }
  // The largest values still run (the wait while paused, where no frame runs).
  auto largest =
      run_sim("pause\nwait 3600\nresume\ntap 10000 -10000\nsurface 4096 1\nflag 20 1\ndump\n");
  EXPECT_EQ(largest.status, 0) << largest.stderr_text;
  EXPECT_EQ(largest.dumps.size(), 1u);
}

TEST(SimScript, ARejectedLongLineIsCutToAReadableLength) {
  // 4 + 5000 + 2 = 5006 bytes, below the 8192 byte cap on a line, so it is the number that gets
  // refused, not the length. The message must still shorten the line, ending it in "...".
  const std::string line = "tap " + std::string(5000, '9') + " 1";
  auto run = run_sim(line + "\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.stderr_text.find("line 1: cannot run 'tap 999"), std::string::npos);
  EXPECT_NE(run.stderr_text.find("...': "), std::string::npos) << run.stderr_text;
  EXPECT_LT(run.stderr_text.size(), 300u) << run.stderr_text;
}

TEST(SimScript, WaitRunsWholeFramesAndDumpsTakeTheirEvents) {
  // At 60 frames a second, 0.01 s is 0.6 of a frame and runs as one whole frame; 0.5 s is 30 more,
  // which gives frame 31 and a time of 31/60 s.
  auto run = run_sim("wait 0.01\ndump\nwait 0.5\ndump\ntap 5 5\ndump\ndump\n");
  // An ASSERT, because the lines below index run.dumps and a failed run may hold fewer than four.
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.dumps[0]["frame"], 1);
  EXPECT_EQ(run.dumps[1]["frame"], 31);
  EXPECT_NEAR(run.dumps[1]["time"].get<double>(), 31.0 / 60, 1e-6);
  EXPECT_FALSE(run.dumps[0]["events"].empty()) << "start-up events";
  EXPECT_TRUE(run.dumps[1]["events"].empty());
  ASSERT_EQ(run.dumps[2]["events"].size(), 1u);
  // No frame runs between the tap and the dump, so the event carries the dump's own time.
  EXPECT_EQ(run.dumps[2]["events"][0]["t"], run.dumps[2]["time"]);
  // A dump takes the events with it: nothing happened since the one before, so this list is empty.
  EXPECT_TRUE(run.dumps[3]["events"].empty());
}

TEST(SimScript, FlagsSetProgressForTheDump) {
  // Case 20 is set twice to show that the last value wins.
  auto run = run_sim("flag 1 2\nflag 20 2\nflag 20 1\nflag 7 2\ndump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  auto flags = run.dumps[0]["flags"];
  // The array counts from 0 and the cases from 1, so case 20 is at index 19. Index 1 is case 2,
  // which no line touched and which stays at 1, not solved.
  EXPECT_EQ(flags[0], 2);
  EXPECT_EQ(flags[19], 1);
  EXPECT_EQ(flags[6], 2);
  EXPECT_EQ(flags[1], 1);
}

TEST(SimScript, EveryNodeHasTheDumpFields) {
  auto run = run_sim("dump\n");
  ASSERT_EQ(run.status, 0);
  for (const auto& n : run.dumps[0]["nodes"])
    for (const char* key : {"name", "kind", "x", "y", "box", "scale", "rotation", "opacity",
                            "visible", "z", "actions"})
      EXPECT_TRUE(n.contains(key)) << key;
}

}  // namespace

namespace {

// The lines a recording uses: each bad form refused with its line and why.
TEST(SimScript, RecordingLinesAreRefusedOutsideTheirRanges) {
  struct Case {
    const char* line;
    const char* reason;
  } cases[] = {
      {"frame -0.1", "frame takes 0 to 3600 seconds"},
      {"frame 3601", "frame takes 0 to 3600 seconds"},
      {"frame", "frame takes 1 number"},
      {"touch began", "touch takes 1 to 10 touches of ID X Y"},
      {"touch began 0 1", "touch takes 1 to 10 touches of ID X Y"},
      {"touch pressed 0 1 1", "touch takes a phase: began, moved, ended or cancelled"},
      {"touch began 1000 1 1", "touch takes ids 0 to 999"},
      {"touch began -1 1 1", "touch takes ids 0 to 999"},
      {"touch began 0.5 1 1", "0.5 is not a whole number"},
      {"touch moved 0 1 10001", "touch takes points within 10000 of the origin"},
      {"touch ended 0 nan 1", "nan is not a finite number"},
      {"touch began 3 1 1 3 2 2", "touch takes each id once"},
      {"touch began 0 0 0 1 0 0 2 0 0 3 0 0 4 0 0 5 0 0 6 0 0 7 0 0 8 0 0 9 0 0 10 0 0",
       "touch takes 1 to 10 touches"},
      {"resize 0 10", "resize takes 1 to 4096 pixels a side"},
      {"start 10 5000", "start takes 1 to 4096 pixels a side"},
      {"start 800 600", "start comes before every other command"},
  };
  for (const auto& c : cases) {
    auto run = run_sim(std::string("dump\n") + c.line + "\ndump\n");
    EXPECT_EQ(run.status, 2) << c.line;
    EXPECT_EQ(run.dumps.size(), 1u) << c.line;
    EXPECT_NE(run.stderr_text.find(std::string("line 2: cannot run '") + c.line + "': " + c.reason),
              std::string::npos)
        << run.stderr_text;
  }
}

// A recording's lines do what the hand-written ones do: a start line is --size, touch lines
// with id 0 are down, move and up, frames of 1/60 s are a wait, and several touches at once
// reach the game together.
TEST(SimScript, RecordingLinesReplayAsTheirHandWrittenForms) {
  const std::string play = "wait 3\ntap 696 323\nwait 1\n";
  const auto by_hand =
      run_sim("# sized\n" + play + "down 100 100\nmove 200 150\nup 300 200\n" + "wait 0.5\ndump\n",
              "--size 800 600");
  // The start line comes second here, after a comment, and is accepted: a comment is not a command
  // that start has to precede.
  const auto recorded = run_sim(
      "# sized\nstart 800 600\n" + play +
      "touch began 0 100 100\ntouch moved 0 200 150\ntouch ended 0 300 200\nwait 0.5\ndump\n");
  ASSERT_EQ(by_hand.status, 0) << by_hand.stderr_text;
  ASSERT_EQ(recorded.status, 0) << recorded.stderr_text;
  ASSERT_EQ(recorded.dumps.size(), 1u);
  // The whole dumps are compared, events, times and nodes included, so any difference between the
  // two input paths shows up here.
  EXPECT_EQ(recorded.dumps[0], by_hand.dumps[0]);

  // Real frame steps: the time is the frames' (1/60 each), the game steps by the given step.
  const auto stepped = run_sim("frame 0.5\nframe 0\nframe 0.25\ndump\n");
  ASSERT_EQ(stepped.status, 0) << stepped.stderr_text;
  EXPECT_EQ(stepped.dumps[0]["frame"], 3);

  // Two fingers down at once, then lifted one by one: each touch's end is logged at its point.
  const auto two = run_sim(
      "wait 3\ntap 696 323\nwait 3\ntouch began 1 10 20 2 30 40\ntouch ended 2 30 40\n"
      "touch ended 1 10 20\nresize 512 384\ntouch began 0 50 60\ntouch cancelled 0 50 60\n"
      "dump\n");
  ASSERT_EQ(two.status, 0) << two.stderr_text;
  const auto lines = simtest::logs(two.dumps[0]);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "x=30.000000,y=40.000000"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "x=10.000000,y=20.000000"), lines.end());
}

}  // namespace

namespace {

// The peak resident memory the sim may reach on any input; the sanitizers' shadow memory takes
// several times more.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakKb = 1024 * 1024;
#else
// In kB, the unit of the VmHWM line it is compared with: 262144 kB, exactly the size of the 256 MB
// input fed below, so a sim that kept all of that input would go over.
constexpr long kPeakKb = 256 * 1024;
#endif

// What run_fed collects. Unlike Result it keeps the two output streams apart, so that the length
// of the error text can be checked alone.
struct Fed {
  int status = -1;
  std::string out, err;
  long peak_kb = 0;
};

// Runs the sim with `args`, its standard input what `feed` writes (in pieces, as a pipe gives
// them), and samples its peak resident memory while it runs.
Fed run_fed(std::vector<std::string> args, const std::function<void(int fd)>& feed) {
  // The sim's command: its path, after the emulator's in a cross build.
  std::istringstream words(CASEBOOK_SIM_PATH);
  // Split at blanks, so that an emulator and the sim's path become separate arguments; a path with
  // a blank in it would be split too.
  const std::vector<std::string> command{std::istream_iterator<std::string>(words),
                                         std::istream_iterator<std::string>()};
  args.insert(args.begin(), command.begin(), command.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, which must not change or go away until the spawn
  // below is done. The null pointer added next ends the list, as exec requires.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int in[2], out[2], err[2];
  // A bitwise or, not ||, so that all three calls are made; the result is 0 only when each pipe
  // was created.
  EXPECT_EQ(::pipe(in) | ::pipe(out) | ::pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // File actions run in the order they were added: the copies to 0, 1 and 2 exist before the
  // originals are closed. If the child kept in[1], it would hold its own input open and never see
  // its end.
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
    posix_spawn_file_actions_addclose(&actions, fd);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends are closed here too. While this process held out[1] or err[1], the reads
  // below would never reach the end of the output; while it held in[0], a write after the sim's
  // exit would block instead of failing.
  for (int fd : {in[0], out[1], err[1]}) ::close(fd);
  Fed r;
  std::atomic<bool> done{false};
  // VmHWM is the kernel's high-water mark, so a sample also covers peaks between samples. The file
  // is opened anew each round to get fresh values, and substr(6) skips "VmHWM:". Only this thread
  // writes r.peak_kb, which is read after the join.
  std::thread watch([&] {
    const std::string status_file = "/proc/" + std::to_string(pid) + "/status";
    while (spawned == 0 && !done) {
      std::ifstream status(status_file);
      for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
          r.peak_kb = std::max(r.peak_kb, std::stol(line.substr(6)));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  // Feeding has its own thread because the sim may stop reading while its output pipe is full;
  // writing and reading in one thread could then deadlock. SIGPIPE is ignored, for the whole
  // process, so that a sim that quits early makes write fail instead of killing the tests. Closing
  // in[1] is the script's end of input.
  std::thread writer([&] {
    ::signal(SIGPIPE, SIG_IGN);
    feed(in[1]);
    ::close(in[1]);
  });
  // Standard error is drained alongside standard output: read one after the other, a full error
  // pipe would stall the sim while this side waits for output.
  std::thread errors([&] {
    char buf[4096];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) r.err.append(buf, std::size_t(n));
  });
  char buf[65536];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.out.append(buf, std::size_t(n));
  errors.join();
  if (spawned == 0) {
    // WNOWAIT leaves the exited child as a zombie, so its pid cannot be given to another process
    // while the watcher still opens /proc by that number. The real reaping is the waitpid after
    // the watcher has been joined.
    siginfo_t info{};
    ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT);  // exited, not yet reaped
  }
  done = true;
  watch.join();
  writer.join();
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  if (spawned == 0) ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Writes `text`, then `bytes` more of `fill`, then `tail`, to `fd` (stopping when the reader
// has gone).
std::function<void(int)> writes(std::string text, std::size_t bytes = 0, char fill = 0,
                                std::string tail = "") {
  // Captured by value: the returned function outlives this call's parameters and can be run more
  // than once.
  return [=](int fd) {
    // A pipe may take fewer bytes than offered, so the rest is offered again. False means that the
    // reader has gone or the write failed, and the feed stops there.
    auto put = [fd](const char* p, std::size_t n) {
      for (std::size_t done = 0; done < n;) {
        const ssize_t w = ::write(fd, p + done, n - done);
        if (w <= 0) return false;
        done += std::size_t(w);
      }
      return true;
    };
    if (!put(text.data(), text.size())) return;
    // One 64 KiB block is written over and over, so 256 MB of fill costs 4096 writes and not 256
    // MB of memory in the test.
    const std::string piece(1 << 16, fill);
    for (std::size_t left = bytes; left > 0;) {
      const std::size_t n = std::min(left, piece.size());
      if (!put(piece.data(), n)) return;
      left -= n;
    }
    put(tail.data(), tail.size());
  };
}

// Input no script holds, or too much of it: refused at its line, in bounded memory.
TEST(SimScript, BinaryEndlessAndOverlongInputIsRefusedAtItsLineInBoundedMemory) {
  // The NUL case gives its length because a plain literal would end at the NUL: 5 + 7 + 9 = 21
  // bytes cover its three lines. In the expected messages each unprintable byte shows as "?", the
  // carriage return after PNG included.
  struct Case {
    const char* name;
    std::function<void(int)> feed;
    const char* message;  // in the error output; null: the run ends well
  } cases[] = {
      {"endless NUL bytes", writes("", std::size_t(256) << 20, '\0'), "line 1: cannot run '???"},
      {"a NUL byte inside a line", writes(std::string("dump\nwait 1\ntap 1\0 2\ndump\n", 21)),
       "line 3: cannot run 'tap 1? 2': a NUL byte: binary input, not a script"},
      {"a line of 100 MB", writes("tap ", std::size_t(100) << 20, '1', "\n"),
       "line 1: cannot run 'tap 1111"},
      {"bytes that are not UTF-8", writes("dump\n\x89PNG\r\n\x1a\n\xff\xd8\n"),
       "line 2: cannot run '?PNG?': bytes that are not UTF-8 text: binary input"},
      {"a control character", writes("dump\nwait 1\x1b[2J\n"),
       "line 2: cannot run 'wait 1?[2J': a control character: binary input"},
  };
  for (const auto& c : cases) {
    const Fed r = run_fed({}, c.feed);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_NE(r.err.find(std::string("casebook-sim: ") + c.message), std::string::npos)
        << c.name << ": " << r.err.substr(0, 300);
    // The message must stay short however long the refused line was, even at 100 MB.
    EXPECT_LT(r.err.size(), 400u) << c.name;
    EXPECT_LT(r.peak_kb, kPeakKb) << c.name;
  }
  // The endless case above checks only how the message starts; this shorter feed checks the reason
  // at its end.
  const Fed nul = run_fed({}, writes("", std::size_t(1) << 20, '\0'));
  EXPECT_NE(nul.err.find("a NUL byte: binary input, not a script"), std::string::npos) << nul.err;
  // 2 + 9000 = 9002 bytes: the cap holds for comments too, although their text is never run.
  const Fed longer = run_fed({}, writes("# ", 9000, 'x', "\ndump\n"));
  EXPECT_NE(longer.err.find("line 1: cannot run '# xxx"), std::string::npos) << longer.err;
  EXPECT_NE(longer.err.find("': longer than 8192 bytes"), std::string::npos) << longer.err;
  // Lines up to the cap, and a last line without its newline, still run.
  const Fed fits = run_fed({}, writes("# ", 8190, 'x', "\nwait 0.5\ndump"));
  EXPECT_EQ(fits.status, 0) << fits.err;
  EXPECT_NE(fits.out.find("\"frame\":30,"), std::string::npos) << fits.out.substr(0, 200);
}

// Events beyond the cap between two dumps are counted and dropped, the next dump saying how
// many; memory stays bounded however many lines come.
TEST(SimScript, EventsBeyondTheCapAreCountedAndDroppedWithAWarning) {
  std::string lines;
  for (int i = 0; i < 1000; ++i) lines += "pause\nresume\n";
  const Fed r = run_fed({}, [&](int fd) {
    // 300 blocks of 1000 pause and resume pairs make 600000 commands, far past the cap of 100000
    // events.
    for (int i = 0; i < 300; ++i) writes(lines)(fd);
    writes("dump\ndump\n")(fd);
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_LT(r.peak_kb, kPeakKb);
  std::istringstream out(r.out);
  std::string first, second;
  std::getline(out, first);
  std::getline(out, second);
  const auto dump = nlohmann::json::parse(first);
  // The 100000 events kept, plus the warning, which comes last.
  ASSERT_EQ(dump["events"].size(), 100001u);
  const auto& last = dump["events"].back();
  EXPECT_EQ(last["kind"], "log");
  const std::string text = last["text"];
  EXPECT_EQ(text.rfind("warning: ", 0), 0u) << text;
  EXPECT_NE(text.find(" events after the first 100000 since the last dump were dropped"),
            std::string::npos)
      << text;
  // substr(9) skips "warning: " to reach the count. With about one event a command, some 500000
  // are dropped; the bound leaves room below that.
  EXPECT_GT(std::stol(text.substr(9)), 400000) << text;
  EXPECT_TRUE(nlohmann::json::parse(second)["events"].empty()) << "the count starts again";
}

// The small ones: a folder as the script, and numbers too small for a double.
TEST(SimScript, FoldersAndTinyNumbers) {
  const Result folder = shell("/tmp");
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.out.find("cannot read script '/tmp': it is a folder"), std::string::npos)
      << folder.out;

  // Values too small for a normal double, and 1e-400, which rounds to 0, must run as tiny or zero
  // amounts. Number parsers can report a range error for these as they do for 1e400, but only the
  // overflow below may be refused.
  const auto tiny = run_sim("wait 1e-310\ntap 4.9e-324 1e-320\nframe 2e-308\nwait 1e-400\ndump\n");
  EXPECT_EQ(tiny.status, 0) << tiny.stderr_text;
  EXPECT_EQ(tiny.dumps.size(), 1u);
  const auto huge = run_sim("dump\nwait 1e400\ndump\n");
  EXPECT_EQ(huge.status, 2);
  EXPECT_NE(huge.stderr_text.find("line 2: cannot run 'wait 1e400': 1e400 is not a finite number"),
            std::string::npos)
      << huge.stderr_text;
}

}  // namespace

namespace {

// A shot that cannot be written is told with its line and why, and ends the run; a named pipe
// is never waited on.
TEST(SimScript, AShotThatCannotBeWrittenEndsTheRunSayingWhy) {
  // A plain `if` on a build setting, so the rest of the test is compiled in every build.
  if (!CASEBOOK_SIM_SHOTS) GTEST_SKIP() << "this build's sim has no renderer to shoot with";
  const std::string dir = ::testing::TempDir() + "casebook-sim-shots-" + std::to_string(::getpid());
  // The folder is wiped first, as mkfifo fails on a name that exists. Making and then removing
  // "gone" leaves a path whose parent folder is missing.
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "/gone' && rmdir '" + dir +
                         "/gone' && mkfifo '" + dir + "/pipe.png'")
                            .c_str()),
            0);
  // The files fail at different stages: /dev/full opens but refuses the data, the missing folder
  // and the folder itself fail on opening, and a plain open of the pipe for writing would block
  // until a reader came, hanging the test.
  struct Case {
    std::string file;
    const char* reason;
  } cases[] = {
      {"/dev/full", "No space left on device"},
      {dir + "/gone/shot.png", "No such file or directory"},
      {dir + "/pipe.png", "a named pipe with no reader"},
      {dir, "Is a directory"},
  };
  for (const auto& c : cases) {
    const auto run = run_sim("dump\nshot " + c.file + "\ndump\n");
    EXPECT_EQ(run.status, 2) << c.file;
    EXPECT_EQ(run.dumps.size(), 1u) << c.file;
    EXPECT_NE(run.stderr_text.find("line 2: shot " + c.file + ": cannot write"), std::string::npos)
        << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(c.reason), std::string::npos) << run.stderr_text;
  }
  // The same folder takes a good shot, so the failures above come from the paths and not from the
  // drawing. The size check rules out an empty or barely started file.
  const auto fine = run_sim("shot " + dir + "/title.png\n");
  EXPECT_EQ(fine.status, 0) << fine.stderr_text;
  EXPECT_GT(std::filesystem::file_size(dir + "/title.png"), 1000u);
}

}  // namespace
