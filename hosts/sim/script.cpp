#include "hosts/sim/script.h"

#include <cctype>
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

std::optional<Command> parse_line(const std::string& line, std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<Command> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty() || words.front().front() == '#') return Command{};
  Command c;
  c.name = words.front();
  if (c.name == "shot") {
    if (words.size() != 2) return refuse("shot takes one file name");
    c.text = words[1];
    return c;
  }
  auto it = shapes().find(c.name);
  if (it == shapes().end()) return refuse("no such command");
  const Shape shape = it->second;
  if (static_cast<int>(words.size()) - 1 != shape.numbers) {
    return refuse(c.name + " takes " + std::to_string(shape.numbers) +
                  (shape.numbers == 1 ? " number" : " numbers"));
  }
  for (std::size_t i = 1; i < words.size(); ++i) {
    double v = 0;
    if (!parse_number(words[i], shape.integers, v)) {
      return refuse(printable(words[i], 24) + " is not " +
                    (shape.integers ? "a whole number" : "a finite number"));
    }
    c.numbers.push_back(v);
  }
  const auto& n = c.numbers;
  if (c.name == "wait" && !(n[0] >= 0 && n[0] <= kMaxWait))
    return refuse("wait takes 0 to " + std::to_string(int(kMaxWait)) + " seconds");
  if (shape.numbers == 2 && !shape.integers &&
      !(std::abs(n[0]) <= kMaxCoordinate && std::abs(n[1]) <= kMaxCoordinate))
    return refuse(c.name + " takes points within " + std::to_string(int(kMaxCoordinate)) +
                  " of the origin");
  if (c.name == "surface" &&
      !(n[0] >= 1 && n[1] >= 1 && n[0] <= kMaxSurfaceSide && n[1] <= kMaxSurfaceSide))
    return refuse("surface takes 1 to " + std::to_string(kMaxSurfaceSide) + " pixels a side");
  if (c.name == "flag" && (n[0] < 1 || n[0] > 20)) return refuse("flag takes cases 1 to 20");
  if (c.name == "flag" && n[1] != kFlagValues[0] && n[1] != kFlagValues[1])
    return refuse("flag takes the values 1 (not solved) or 2 (solved)");
  return c;
}

std::string printable(const std::string& line, std::size_t limit) {
  std::string out;
  for (char ch : line) {
    if (out.size() == limit) return out + "...";
    out += std::iscntrl(static_cast<unsigned char>(ch)) ? '?' : ch;
  }
  return out;
}

const char* usage() {
  return R"(usage: casebook-sim [--assets DIR] [--size W H] [SCRIPT]

Runs the game headless, reading one command a line from SCRIPT (or standard input).
Before the first line the game starts on a W x H pixel surface (default 1024 x 768).
Blank lines and lines starting with # are skipped.

  tap X Y        a one-finger touch that begins and ends at design point (X, Y),
                 origin bottom left (X and Y within 10000 of it)
  down X Y       a touch begins at (X, Y)
  move X Y       the touch moves to (X, Y)
  up X Y         the touch ends at (X, Y)
  wait S         let S seconds pass (at most 3600), in whole frames of 1/60 s; while paused
                 no frame runs
  back           the back key
  pause          the app goes to the background
  resume         the app comes back
  surface W H    the GL surface is created again, W x H pixels (1 to 4096 a side)
  flag N V       set case N's progress flag to V: 1 (not solved) or 2 (solved)
  dump           print the state as one JSON object on one line
  shot FILE      write the current frame as PNG

Options:
  --assets DIR   the asset pack to load (default: the generated placeholder pack)
  --size W H     the first surface's size in pixels (1 to 4096 a side)
  --help         this text
)";
}

}  // namespace sim
