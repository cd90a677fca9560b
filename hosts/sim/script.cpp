#include "hosts/sim/script.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace sim {
namespace {

struct Shape {
  int numbers;
  bool integers;
};

const std::map<std::string, Shape>& shapes() {
  static const std::map<std::string, Shape> table = {
      {"tap", {2, false}},    {"down", {2, false}}, {"move", {2, false}},  {"up", {2, false}},
      {"wait", {1, false}},   {"back", {0, false}}, {"pause", {0, false}}, {"resume", {0, false}},
      {"surface", {2, true}}, {"flag", {2, true}},  {"dump", {0, false}},
  };
  return table;
}

bool parse_number(const std::string& word, bool integer, double& out) {
  std::size_t used = 0;
  try {
    out = std::stod(word, &used);
  } catch (...) {
    return false;
  }
  if (used != word.size() || !std::isfinite(out)) return false;
  // Integers are handed on as int: they must be whole and fit one.
  return !integer || (out == std::floor(out) && out >= std::numeric_limits<int>::min() &&
                      out <= std::numeric_limits<int>::max());
}

}  // namespace

std::optional<Command> parse_line(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty() || words.front().front() == '#') return Command{};
  Command c;
  c.name = words.front();
  if (c.name == "shot") {
    if (words.size() != 2) return std::nullopt;
    c.text = words[1];
    return c;
  }
  auto it = shapes().find(c.name);
  if (it == shapes().end() || static_cast<int>(words.size()) - 1 != it->second.numbers)
    return std::nullopt;
  for (std::size_t i = 1; i < words.size(); ++i) {
    double v = 0;
    if (!parse_number(words[i], it->second.integers, v)) return std::nullopt;
    c.numbers.push_back(v);
  }
  if (c.name == "wait" && c.numbers[0] < 0) return std::nullopt;
  if (c.name == "surface" && (c.numbers[0] < 1 || c.numbers[1] < 1)) return std::nullopt;
  if (c.name == "flag" && (c.numbers[0] < 1 || c.numbers[0] > 20)) return std::nullopt;
  return c;
}

const char* usage() {
  return R"(usage: casebook-sim [--assets DIR] [--size W H] [SCRIPT]

Runs the game headless, reading one command a line from SCRIPT (or standard input).
Before the first line the game starts on a W x H pixel surface (default 1024 x 768).
Blank lines and lines starting with # are skipped.

  tap X Y        a one-finger touch that begins and ends at design point (X, Y),
                 origin bottom left
  down X Y       a touch begins at (X, Y)
  move X Y       the touch moves to (X, Y)
  up X Y         the touch ends at (X, Y)
  wait S         let S seconds pass, in whole frames of 1/60 s; while paused no frame runs
  back           the back key
  pause          the app goes to the background
  resume         the app comes back
  surface W H    the GL surface is created again, W x H pixels
  flag N V       set case N's progress flag to V
  dump           print the state as one JSON object on one line
  shot FILE      write the current frame as PNG

Options:
  --assets DIR   the asset pack to load (default: the generated placeholder pack)
  --size W H     the first surface's size in pixels
  --help         this text
)";
}

}  // namespace sim
