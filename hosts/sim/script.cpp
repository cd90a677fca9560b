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
      {"tap", {2, false}},    {"down", {2, false}},  {"move", {2, false}},   {"up", {2, false}},
      {"wait", {1, false}},   {"frame", {1, false}}, {"back", {0, false}},   {"pause", {0, false}},
      {"resume", {0, false}}, {"start", {2, true}},  {"surface", {2, true}}, {"resize", {2, true}},
      {"flag", {2, true}},    {"dump", {0, false}},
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

bool is_phase(const std::string& word) {
  return word == "began" || word == "moved" || word == "ended" || word == "cancelled";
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
  if (c.name == "touch") {
    if (words.size() < 2 || !is_phase(words[1]))
      return refuse("touch takes a phase: began, moved, ended or cancelled");
    c.text = words[1];
    const std::size_t given = words.size() - 2;
    if (given == 0 || given % 3 != 0 || given / 3 > static_cast<std::size_t>(kMaxTouches))
      return refuse("touch takes 1 to " + std::to_string(kMaxTouches) + " touches of ID X Y");
    for (std::size_t i = 2; i < words.size(); ++i) {
      const bool is_id = (i - 2) % 3 == 0;
      double v = 0;
      if (!parse_number(words[i], is_id, v))
        return refuse(printable(words[i], 24) + " is not " +
                      (is_id ? "a whole number" : "a finite number"));
      if (is_id && !(v >= 0 && v <= kMaxTouchId))
        return refuse("touch takes ids 0 to " + std::to_string(kMaxTouchId));
      if (!is_id && !(std::abs(v) <= kMaxCoordinate))
        return refuse("touch takes points within " + std::to_string(int(kMaxCoordinate)) +
                      " of the origin");
      if (is_id)
        for (std::size_t j = 0; j < c.numbers.size(); j += 3)
          if (c.numbers[j] == v) return refuse("touch takes each id once");
      c.numbers.push_back(v);
    }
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
  if ((c.name == "wait" || c.name == "frame") && !(n[0] >= 0 && n[0] <= kMaxWait))
    return refuse(c.name + " takes 0 to " + std::to_string(int(kMaxWait)) + " seconds");
  if (shape.numbers == 2 && !shape.integers &&
      !(std::abs(n[0]) <= kMaxCoordinate && std::abs(n[1]) <= kMaxCoordinate))
    return refuse(c.name + " takes points within " + std::to_string(int(kMaxCoordinate)) +
                  " of the origin");
  if ((c.name == "surface" || c.name == "start" || c.name == "resize") &&
      !(n[0] >= 1 && n[1] >= 1 && n[0] <= kMaxSurfaceSide && n[1] <= kMaxSurfaceSide))
    return refuse(c.name + " takes 1 to " + std::to_string(kMaxSurfaceSide) + " pixels a side");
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
  return R"(usage: casebook-sim [--assets DIR | --apk FILE] [--size W H] [SCRIPT]

Runs the game headless, reading one command a line from SCRIPT (or standard input).
The game starts on a W x H pixel surface (default 1024 x 768) before the first command.
Blank lines and lines starting with # are skipped. A recording the desktop game or the web
page saved is such a script: it replays the session frame for frame.

  tap X Y        a one-finger touch that begins and ends at design point (X, Y),
                 origin bottom left (X and Y within 10000 of it)
  down X Y       a touch begins at (X, Y)
  move X Y       the touch moves to (X, Y)
  up X Y         the touch ends at (X, Y)
  touch PHASE ID X Y [ID X Y ...]
                 touches of the given ids (0 to 999, each once) at design points, delivered
                 together (1 to 10 of them); PHASE is began, moved, ended or cancelled
  wait S         let S seconds pass (at most 3600), in whole frames of 1/60 s; while paused
                 no frame runs
  frame S        one frame with a time step of S seconds (0 to 3600), as a host's real frame
  back           the back key
  pause          the app goes to the background
  resume         the app comes back
  start W H      the game starts on a W x H surface (1 to 4096 a side); only before every
                 other command
  surface W H    the GL surface is created again, W x H pixels (1 to 4096 a side)
  resize W H     the surface changes size to W x H pixels, keeping its GL context
  flag N V       set case N's progress flag to V: 1 (not solved) or 2 (solved)
  dump           print the state as one JSON object on one line
  shot FILE      write the current frame as PNG

Options:
  --assets DIR   the asset pack to load (default: the generated placeholder pack)
  --apk FILE     the pack inside an Android app's APK (its assets/ folder), read as a
                 device reads it (only in a sim built with an APK reader)
  --size W H     the first surface's size in pixels (1 to 4096 a side)
  --help         this text
)";
}

}  // namespace sim
