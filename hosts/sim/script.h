// The sim's script language: one command a line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// The commands. Each has one row in the parser's table (script.cpp) and one action in the sim
// (main.cpp); either missing is a compile error.
enum class Verb {
  tap,
  down,
  move,
  up,
  touch,
  wait,
  frame,
  back,
  pause,
  resume,
  start,
  surface,
  resize,
  flag,
  dump,
  shot,
  count  // not a command: the number of them
};
inline constexpr std::size_t kVerbCount = static_cast<std::size_t>(Verb::count);

struct Command {
  std::string name;  // the command's word; empty for a blank line or a comment
  Verb verb = Verb::count;
  std::vector<double> numbers;  // touch: id, x, y of each touch in turn
  std::string text;             // shot's file; touch's phase (began, moved, ended, cancelled)
};

// Bounds of the numbers a script may give.
inline constexpr double kMaxWait = 3600;         // seconds in one wait
inline constexpr double kMaxCoordinate = 10000;  // design points either side of the origin
inline constexpr int kMaxSurfaceSide = 4096;     // pixels: what GL takes as a surface
inline constexpr int kFlagValues[] = {1, 2};     // what the game writes to a case flag
inline constexpr int kMaxTouchId = 999;          // touch ids 0 to this
inline constexpr int kMaxTouches = 10;           // touches in one touch line

// Parses one line; nullopt for a malformed or unknown command or a number out of its range,
// with `why` (if given) saying what is wrong. Blank lines and comments give a command with an
// empty name.
std::optional<Command> parse_line(const std::string& line, std::string* why = nullptr);

// The line as a message can show it: control characters and bytes that are not UTF-8 as
// '?', cut to `limit` characters.
std::string printable(const std::string& line, std::size_t limit = 80);

// The longest line a script may hold, in bytes.
inline constexpr std::size_t kMaxLineBytes = 8192;

// A script's lines, read from a descriptor a piece at a time: a line is judged before more
// than kMaxLineBytes of it is held, so no input makes it grow without bound.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  enum class Got {
    line,     // a line, without its newline (the last may lack one)
    end,      // the input is over
    refused,  // a line too long, or one holding a NUL byte, a control character or bytes
              // that are not UTF-8 (binary input): `why` says which, `line` holds its start
    failed,   // the input could not be read: `why` says why
  };
  Got next(std::string& line, std::string& why);

 private:
  int fd_;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::size_t at_ = 0, filled_ = 0;
};

// The usage text with the command table.
const char* usage();

}  // namespace sim
