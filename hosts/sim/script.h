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

// Parses one line; nullopt for a malformed or unknown command. Blank lines and comments
// give a command with an empty name.
std::optional<Command> parse_line(const std::string& line);

// The usage text with the command table.
const char* usage();

}  // namespace sim
