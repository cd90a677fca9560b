/*
 * Turns the bytes of a script into checked commands. LineReader::next cuts a descriptor's bytes
 * into lines and refuses binary or overlong ones; parse_line then splits a line into words, finds
 * the name in kRows and checks what follows by the row's kind of argument. A command that comes
 * back has the right count of numbers, each in range, so the code that runs it indexes and casts
 * without checking again. A refusal carries a reason instead. The usage text is put together from
 * the same rows, and nothing but the reader's buffer is kept from one line to the next.
 */
#include "hosts/sim/script.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <sstream>

#include "app/progress.h"
#include "engine/pack/safe_text.h"

namespace sim {
namespace {

// What a command takes after its name.
enum class Args {
  none,
  point,    // X Y: design points within kMaxCoordinate of the origin
  seconds,  // S: 0 to kMaxWait
  pixels,   // W H: whole pixels, 1 to kMaxSurfaceSide a side
  flag,     // N V: a case and a flag value
  touches,  // PHASE ID X Y [ID X Y ...]
  file,     // FILE
};

// One command's whole description: parse_line uses the name and args, usage() the help. A new
// command needs its row at the position of its Verb value.
struct Row {
  Verb verb;
  const char* name;
  Args args;
  const char* help;  // its lines of the usage text
};

// The commands, in the order of Verb.
constexpr Row kRows[] = {
    {Verb::tap, "tap", Args::point,
     "  tap X Y        a one-finger touch that begins and ends at design point (X, Y),\n"
     "                 origin bottom left (X and Y within 10000 of it)\n"},
    {Verb::down, "down", Args::point, "  down X Y       a touch begins at (X, Y)\n"},
    {Verb::move, "move", Args::point, "  move X Y       the touch moves to (X, Y)\n"},
    {Verb::up, "up", Args::point, "  up X Y         the touch ends at (X, Y)\n"},
    {Verb::touch, "touch", Args::touches,
     "  touch PHASE ID X Y [ID X Y ...]\n"
     "                 touches of the given ids (0 to 999, each once) at design points, delivered\n"
     "                 together (1 to 10 of them); PHASE is began, moved, ended or cancelled\n"},
    {Verb::wait, "wait", Args::seconds,
     "  wait S         let S seconds pass (at most 3600), in whole frames of 1/60 s; while paused\n"
     "                 no frame runs\n"},
    {Verb::frame, "frame", Args::seconds,
     "  frame S        one frame with a time step of S seconds (0 to 3600), as a host's real "
     "frame\n"},
    {Verb::back, "back", Args::none, "  back           the back key\n"},
    {Verb::pause, "pause", Args::none, "  pause          the app goes to the background\n"},
    {Verb::resume, "resume", Args::none, "  resume         the app comes back\n"},
    {Verb::start, "start", Args::pixels,
     "  start W H      the game starts on a W x H surface (1 to 4096 a side); only before every\n"
     "                 other command\n"},
    {Verb::surface, "surface", Args::pixels,
     "  surface W H    the GL surface is created again, W x H pixels (1 to 4096 a side)\n"},
    {Verb::resize, "resize", Args::pixels,
     "  resize W H     the surface changes size to W x H pixels, keeping its GL context\n"},
    {Verb::flag, "flag", Args::flag,
     "  flag N V       set case N's progress flag to V: 1 (not solved) or 2 (solved)\n"},
    {Verb::dump, "dump", Args::none,
     "  dump           print the state as one JSON object on one line\n"},
    {Verb::shot, "shot", Args::file, "  shot FILE      write the current frame as PNG\n"},
};

// Evaluated by the compiler for the assertion below. If the rows of down and up changed places,
// index 1 would hold Verb::up and the build would stop.
constexpr bool rows_in_verb_order() {
  for (std::size_t i = 0; i < std::size(kRows); ++i)
    if (kRows[i].verb != static_cast<Verb>(i)) return false;
  return true;
}
static_assert(std::size(kRows) == kVerbCount && rows_in_verb_order(),
              "every command has one row, in the order of Verb");

// An exact match, so "Tap" is not found. The result points into the constant table and stays
// valid; null means there is no such command.
const Row* find_row(const std::string& name) {
  for (const Row& row : kRows)
    if (name == row.name) return &row;
  return nullptr;
}

// How many numbers a command takes and whether they are whole.
struct Shape {
  int numbers;
  bool integers;
};

// The last three kinds give no numbers: none really takes nothing, while parse_line deals with
// touches and file before it asks for a shape.
Shape shape_of(Args args) {
  switch (args) {
    case Args::point:
      return {2, false};
    case Args::seconds:
      return {1, false};
    case Args::pixels:
      return {2, true};
    case Args::flag:
      return {2, true};
    case Args::none:
    case Args::touches:
    case Args::file:
      break;
  }
  return {0, false};
}

bool parse_number(const std::string& word, bool integer, double& out) {
  // strtod skips leading white space and accepts what follows, so that is ruled out first.
  if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return false;
  char* end = nullptr;
  // strtod sets errno only on trouble and does not clear it, so an old ERANGE would otherwise look
  // like an overflow.
  errno = 0;
  out = std::strtod(word.c_str(), &end);
  // A number too small for a double is read as the nearest one (subnormal, or 0): finite.
  const bool overflow = errno == ERANGE && std::abs(out) > 1;
  // The whole word must be used: "5x" leaves end at the x. "1e400" is an overflow, and "inf" and
  // "nan", which strtod reads, fail the finite test. "1e-400" passes as a value at or next to
  // zero.
  if (end != word.c_str() + word.size() || overflow || !std::isfinite(out)) return false;
  // Integers are handed on as int: they must be whole and fit one.
  return !integer || (out == std::floor(out) && out >= std::numeric_limits<int>::min() &&
                      out <= std::numeric_limits<int>::max());
}

// The sim's touches() compares the same four words. A phase accepted here but unknown there would
// be dropped without a message.
bool is_phase(const std::string& word) {
  return word == "began" || word == "moved" || word == "ended" || word == "cancelled";
}

// Lets each check refuse in one statement. The reason is dropped when the caller passed no string
// for it.
std::optional<Command> refused(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

// Reads the words after "touch": a phase, then groups of three. The command arrives with its name
// and verb set, and gains the phase as text and the numbers in the order given.
std::optional<Command> parse_touches(Command c, const std::vector<std::string>& words,
                                     std::string* why) {
  if (words.size() < 2 || !is_phase(words[1]))
    return refused(why, "touch takes a phase: began, moved, ended or cancelled");
  c.text = words[1];
  // At least two words are certain here, so the subtraction cannot wrap. "touch began 0 10 20 1 30
  // 40" has 8 words, which leaves 6, or two touches.
  const std::size_t given = words.size() - 2;
  if (given == 0 || given % 3 != 0 || given / 3 > static_cast<std::size_t>(kMaxTouches))
    return refused(why, "touch takes 1 to " + std::to_string(kMaxTouches) + " touches of ID X Y");
  for (std::size_t i = 2; i < words.size(); ++i) {
    // Words 2, 5, 8 and so on are ids, and the two after each are its X and Y. Only ids have to be
    // whole.
    const bool is_id = (i - 2) % 3 == 0;
    double v = 0;
    if (!parse_number(words[i], is_id, v))
      return refused(why, printable(words[i], 24) + " is not " +
                              (is_id ? "a whole number" : "a finite number"));
    if (is_id && !(v >= 0 && v <= kMaxTouchId))
      return refused(why, "touch takes ids 0 to " + std::to_string(kMaxTouchId));
    if (!is_id && !(std::abs(v) <= kMaxCoordinate))
      return refused(why, "touch takes points within " + std::to_string(int(kMaxCoordinate)) +
                              " of the origin");
    if (is_id)
      for (std::size_t j = 0; j < c.numbers.size(); j += 3)
        if (c.numbers[j] == v) return refused(why, "touch takes each id once");
    c.numbers.push_back(v);
  }
  return c;
}

}  // namespace

// Has three outcomes: a command with a name, a command with an empty name for a line with nothing
// to run, and no value with the reason in why.
std::optional<Command> parse_line(const std::string& line, std::string* why) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  // Words read by >> are not empty, so looking at the first character is valid. Only a # that
  // opens the first word makes a comment; in "back # note" the extra words are counted and the
  // line is refused.
  if (words.empty() || words.front().front() == '#') return Command{};
  Command c;
  c.name = words.front();
  const Row* row = find_row(c.name);
  if (!row) return refused(why, "no such command");
  c.verb = row->verb;
  if (row->args == Args::file) {
    // Words are split at white space, so a file name with a space in it counts as two and is
    // refused.
    if (words.size() != 2) return refused(why, c.name + " takes one file name");
    c.text = words[1];
    return c;
  }
  if (row->args == Args::touches) return parse_touches(std::move(c), words, why);
  const Shape shape = shape_of(row->args);
  // Besides refusing the line, this makes the indexing of n below valid: the kinds that read n[1]
  // have exactly two numbers by then.
  if (static_cast<int>(words.size()) - 1 != shape.numbers) {
    return refused(why, c.name + " takes " + std::to_string(shape.numbers) +
                            (shape.numbers == 1 ? " number" : " numbers"));
  }
  for (std::size_t i = 1; i < words.size(); ++i) {
    double v = 0;
    if (!parse_number(words[i], shape.integers, v)) {
      return refused(why, printable(words[i], 24) + " is not " +
                              (shape.integers ? "a whole number" : "a finite number"));
    }
    c.numbers.push_back(v);
  }
  // The words are known to be numbers by now; what remains is the range each kind of argument
  // allows.
  const auto& n = c.numbers;
  switch (row->args) {
    case Args::seconds:
      if (!(n[0] >= 0 && n[0] <= kMaxWait))
        return refused(why, c.name + " takes 0 to " + std::to_string(int(kMaxWait)) + " seconds");
      break;
    case Args::point:
      if (!(std::abs(n[0]) <= kMaxCoordinate && std::abs(n[1]) <= kMaxCoordinate))
        return refused(why, c.name + " takes points within " + std::to_string(int(kMaxCoordinate)) +
                                " of the origin");
      break;
    case Args::pixels:
      if (!(n[0] >= 1 && n[1] >= 1 && n[0] <= kMaxSurfaceSide && n[1] <= kMaxSurfaceSide))
        return refused(
            why, c.name + " takes 1 to " + std::to_string(kMaxSurfaceSide) + " pixels a side");
      break;
    case Args::flag:
      if (n[0] < 1 || n[0] > casebook::kCaseCount)
        return refused(why, c.name + " takes cases 1 to " + std::to_string(casebook::kCaseCount));
      // Comparing doubles exactly is fine here, because parse_number took only whole numbers and
      // small ones are held exactly.
      if (n[1] != kFlagValues[0] && n[1] != kFlagValues[1])
        return refused(why, c.name + " takes the values 1 (not solved) or 2 (solved)");
      break;
    case Args::none:
    case Args::touches:
    case Args::file:
      break;
  }
  return c;
}

// Makes text fit for a message. The limit counts characters, not bytes, so a cut does not fall
// inside a multi-byte character.
std::string printable(const std::string& line, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0, shown = 0; i < line.size(); ++shown) {
    // Tested only while text remains, so the dots appear just when something is left out: with a
    // limit of 3, "abc" stays whole and "abcd" becomes "abc...".
    if (shown == limit) return out + "...";
    const std::size_t n = engine::utf8_length(std::string_view(line).substr(i));
    // A length of 0 marks a byte that starts no valid character. It becomes one question mark and
    // the scan goes on at the next byte, so the loop still advances.
    if (n == 0 || (n == 1 && std::iscntrl(static_cast<unsigned char>(line[i])))) {
      out += '?';
      ++i;
    } else {
      out.append(line, i, n);
      i += n;
    }
  }
  return out;
}

namespace {

// Why a whole line is not script text, or null when it is.
const char* binary_refusal(const std::string& line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == 0) return "a NUL byte: binary input, not a script";
    const std::size_t n = engine::utf8_length(std::string_view(line).substr(i));
    if (n == 0) return "bytes that are not UTF-8 text: binary input, not a script";
    // Tab, carriage return, vertical tab and form feed are let through because >> treats them as
    // white space. A script with CRLF line ends therefore works.
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\v' && c != '\f') || c == 0x7f)
      return "a control character: binary input, not a script";
    i += n;
  }
  return nullptr;
}

}  // namespace

// Gives one line without its newline. Bytes left in the buffer serve the next call, so a reader
// must be the only one reading its descriptor.
LineReader::Got LineReader::next(std::string& line, std::string& why) {
  line.clear();
  bool any = false;
  for (;;) {
    if (at_ == filled_) {
      ssize_t n;
      // A read interrupted by a signal is tried again rather than reported as a failure.
      do n = ::read(fd_, buffer_.data(), buffer_.size());
      while (n < 0 && errno == EINTR);
      if (n < 0) {
        why = std::strerror(errno);
        return Got::failed;
      }
      at_ = 0;
      filled_ = static_cast<std::size_t>(n);
      // End of input also ends a last line that has no newline: it is returned now, and the next
      // call finds nothing and reports the end.
      if (n == 0) break;
    }
    // Tells an empty line from the end of input, since both leave line empty.
    any = true;
    const char* start = buffer_.data() + at_;
    const void* newline = std::memchr(start, '\n', filled_ - at_);
    const std::size_t take =
        newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start)
                : filled_ - at_;
    // Looks at all the bytes taken, even those that will not fit, so binary input is named as such
    // rather than as too long.
    const bool nul = std::memchr(start, '\0', take) != nullptr;
    // Cannot wrap, because the append below never takes line past kMaxLineBytes. A line of exactly
    // that length passes; one byte more makes take exceed room.
    const std::size_t room = kMaxLineBytes - line.size();
    line.append(start, std::min(take, room));
    at_ += take;
    if (nul) {
      why = "a NUL byte: binary input, not a script";
      return Got::refused;
    }
    if (take > room) {
      why = "longer than " + std::to_string(kMaxLineBytes) + " bytes";
      return Got::refused;
    }
    if (newline) {
      // Steps over the newline, which take did not count; otherwise the next call would return an
      // extra empty line.
      ++at_;
      break;
    }
  }
  if (!any) return Got::end;
  // Done on the assembled line, not on each piece, because a multi-byte character can be split
  // between two reads.
  if (const char* refusal = binary_refusal(line)) {
    why = refusal;
    return Got::refused;
  }
  return Got::line;
}

const char* usage() {
  // Built on the first call and kept for the rest of the run, so the returned pointer stays valid
  // and callers do not free it.
  static const std::string text = [] {
    std::string t = R"(usage: casebook-sim [--assets DIR | --apk FILE] [--size W H] [SCRIPT]

Runs the game headless, reading one command a line from SCRIPT (or standard input).
The game starts on a W x H pixel surface (default 1024 x 768) before the first command.
Blank lines and lines starting with # are skipped. A recording the desktop game or the web
page saved is such a script: it replays the session frame for frame.

)";
    for (const Row& row : kRows) t += row.help;
    t += R"(
Options:
  --assets DIR   the asset pack to load (default: the generated placeholder pack)
  --apk FILE     the pack inside an Android app's APK (its assets/ folder), read as a
                 device reads it (only in a sim built with an APK reader)
  --size W H     the first surface's size in pixels (1 to 4096 a side)
  --help         this text
)";
    return t;
  }();
  return text.c_str();
}

}  // namespace sim
