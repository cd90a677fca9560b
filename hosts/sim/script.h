// The sim's script language: one command a line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Command {
  std::string name;  // tap, down, move, up, wait, back, pause, resume, surface, flag,
                     // dump, shot
  std::vector<double> numbers;
  std::string text;  // shot's file
};

// Bounds of the numbers a script may give.
inline constexpr double kMaxWait = 3600;         // seconds in one wait
inline constexpr double kMaxCoordinate = 10000;  // design points either side of the origin
inline constexpr int kMaxSurfaceSide = 4096;     // pixels: what GL takes as a surface
inline constexpr int kFlagValues[] = {1, 2};     // what the game writes to a case flag

// Parses one line; nullopt for a malformed or unknown command or a number out of its range,
// with `why` (if given) saying what is wrong. Blank lines and comments give a command with an
// empty name.
std::optional<Command> parse_line(const std::string& line, std::string* why = nullptr);

// The line as a message can show it: control characters as '?', cut to `limit` characters.
std::string printable(const std::string& line, std::size_t limit = 80);

// The usage text with the command table.
const char* usage();

}  // namespace sim
