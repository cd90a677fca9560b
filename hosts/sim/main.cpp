// casebook-sim: runs the game headless from a script and prints its state as JSON.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/entry.h"
#include "app/progress.h"
#include "engine/asset_root.h"
#include "engine/director.h"
#include "hosts/common/event_log.h"
#include "hosts/common/frame_loop.h"
#include "hosts/common/session_recorder.h"
#include "hosts/common/state_json.h"
#include "hosts/sim/apk.h"
#include "hosts/sim/script.h"
#include "hosts/sim/shot.h"

namespace {

// Filled by parse_options. An empty assets or apk leaves the pack alone, and an empty script or
// "-" means standard input.
struct Options {
  std::string assets;
  std::string apk;
  int width = 1024;
  int height = 768;
  std::string script;
};

// Reads a whole number of pixels from 1 to kMaxSurfaceSide; false for anything else ("800x",
// "1.5", "0", "100000").
bool parse_pixels(const char* text, int& out) {
  const std::string word = text;
  std::size_t used = 0;
  try {
    // stoi throws when there are no digits or the value overflows int, and it stops quietly at the
    // first other character. For "800x" it gives 800 with used at 3, and the comparison with the
    // word's size of 4 below refuses it.
    out = std::stoi(word, &used);
  } catch (...) {
    return false;
  }
  return used == word.size() && out >= 1 && out <= sim::kMaxSurfaceSide;
}

// Parses the command line; returns an exit status, or -1 to go on.
int parse_options(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(sim::usage(), stdout);
      return 0;
    }
    if (arg == "--assets") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "casebook-sim: --assets needs a folder\n");
        return 2;
      }
      o.assets = argv[++i];
      // With an error code the check does not throw: a path that cannot be examined counts as no
      // folder.
      std::error_code ec;
      if (!std::filesystem::is_directory(o.assets, ec)) {
        std::fprintf(stderr, "casebook-sim: --assets: no folder '%s'\n",
                     sim::printable(o.assets).c_str());
        return 2;
      }
    } else if (arg == "--apk") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "casebook-sim: --apk needs a file\n");
        return 2;
      }
      o.apk = argv[++i];
    } else if (arg == "--size") {
      // The count is tested first, so argv is not read past its end when one or both numbers are
      // missing.
      if (i + 2 >= argc || !parse_pixels(argv[i + 1], o.width) ||
          !parse_pixels(argv[i + 2], o.height)) {
        std::fprintf(stderr, "casebook-sim: --size needs two positive integers up to %d\n",
                     sim::kMaxSurfaceSide);
        return 2;
      }
      // Steps over both numbers; the loop's own increment then moves past the last of them.
      i += 2;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      std::fprintf(stderr, "casebook-sim: unknown option '%s' (see --help)\n", arg.c_str());
      return 2;
    } else if (o.script.empty()) {
      o.script = arg;
    } else {
      std::fprintf(stderr, "casebook-sim: more than one script given\n");
      return 2;
    }
  }
  // Zero is taken by --help as a successful exit, so going on needs a value below it.
  return -1;
}

// The host's touch of one finger at a design point, delivered in frame pixels.
void touch(void (*phase)(int, const int[], const float[], const float[]), double x, double y) {
  // The id is the same for tap, down, move and up, so a down, a later move and an up are phases of
  // one finger. A touch line using id 0 addresses that finger too.
  const int id = 0;
  const engine::Point at = hosts::design_to_frame(x, y);
  phase(1, &id, &at.x, &at.y);
}

// A touch line's touches, delivered together.
void touches(const sim::Command& c) {
  std::vector<int> ids;
  std::vector<float> xs, ys;
  // The numbers lie flat as ID, X, Y. Six numbers make two touches, starting at 0 and 3.
  for (std::size_t i = 0; i + 2 < c.numbers.size(); i += 3) {
    const engine::Point at = hosts::design_to_frame(c.numbers[i + 1], c.numbers[i + 2]);
    ids.push_back(static_cast<int>(c.numbers[i]));
    xs.push_back(at.x);
    ys.push_back(at.y);
  }
  const int count = static_cast<int>(ids.size());
  // parse_line lets through just these four words, so exactly one of the calls is made.
  if (c.text == "began") casebook::touches_began(count, ids.data(), xs.data(), ys.data());
  if (c.text == "moved") casebook::touches_moved(count, ids.data(), xs.data(), ys.data());
  if (c.text == "ended") casebook::touches_ended(count, ids.data(), xs.data(), ys.data());
  if (c.text == "cancelled") casebook::touches_cancelled(count, ids.data(), xs.data(), ys.data());
}

// Starts the game on its first surface.
void start(int width, int height) {
  std::string ignored;
  // A failure here does not stop the run, since a script may take no pictures. The size is given
  // to the shot code before the game hears of the surface, the same order the surface and resize
  // actions keep.
  sim::prepare_shots(width, height, ignored);
  casebook::surface_created(width, height);
}

// What a command's action may use.
struct Context {
  // Used in a failing action's message, so that it points at the script line.
  unsigned long long number;  // the script line
  hosts::EventLog& events;
};

// Each command's action: false stops the run with status 2. A command without one is a
// compile error (an incomplete type) where run() builds its table.
template <sim::Verb>
struct Action;

// Both phases arrive at the same point with no frame run between them. A script that needs frames
// during the press uses down, wait and up.
template <>
struct Action<sim::Verb::tap> {
  static bool run(const sim::Command& c, Context&) {
    touch(casebook::touches_began, c.numbers[0], c.numbers[1]);
    touch(casebook::touches_ended, c.numbers[0], c.numbers[1]);
    return true;
  }
};
template <>
struct Action<sim::Verb::down> {
  static bool run(const sim::Command& c, Context&) {
    touch(casebook::touches_began, c.numbers[0], c.numbers[1]);
    return true;
  }
};
template <>
struct Action<sim::Verb::move> {
  static bool run(const sim::Command& c, Context&) {
    touch(casebook::touches_moved, c.numbers[0], c.numbers[1]);
    return true;
  }
};
template <>
struct Action<sim::Verb::up> {
  static bool run(const sim::Command& c, Context&) {
    touch(casebook::touches_ended, c.numbers[0], c.numbers[1]);
    return true;
  }
};
template <>
struct Action<sim::Verb::touch> {
  static bool run(const sim::Command& c, Context&) {
    touches(c);
    return true;
  }
};
// Splits the time into whole fixed frames, unlike frame, which passes its number on as one single
// step.
template <>
struct Action<sim::Verb::wait> {
  static bool run(const sim::Command& c, Context&) {
    hosts::run_fixed_steps(c.numbers[0]);
    return true;
  }
};
template <>
struct Action<sim::Verb::frame> {
  static bool run(const sim::Command& c, Context&) {
    casebook::frame_with_delta(c.numbers[0]);
    return true;
  }
};
template <>
struct Action<sim::Verb::back> {
  static bool run(const sim::Command&, Context&) {
    casebook::back_key();
    return true;
  }
};
template <>
struct Action<sim::Verb::pause> {
  static bool run(const sim::Command&, Context&) {
    casebook::pause();
    return true;
  }
};
template <>
struct Action<sim::Verb::resume> {
  static bool run(const sim::Command&, Context&) {
    casebook::resume();
    return true;
  }
};
// main refuses this verb once the game has started and skips its own default start for it, so the
// game is not started twice.
template <>
struct Action<sim::Verb::start> {
  static bool run(const sim::Command& c, Context&) {
    start(static_cast<int>(c.numbers[0]), static_cast<int>(c.numbers[1]));
    return true;
  }
};
// Repeats the steps of start() on a running game, and may come any number of times.
template <>
struct Action<sim::Verb::surface> {
  static bool run(const sim::Command& c, Context&) {
    const int width = static_cast<int>(c.numbers[0]), height = static_cast<int>(c.numbers[1]);
    std::string ignored;
    sim::prepare_shots(width, height, ignored);
    casebook::surface_created(width, height);
    return true;
  }
};
// Uses the resize and changed calls rather than prepare and created, because the GL context is
// kept.
template <>
struct Action<sim::Verb::resize> {
  static bool run(const sim::Command& c, Context&) {
    const int width = static_cast<int>(c.numbers[0]), height = static_cast<int>(c.numbers[1]);
    std::string ignored;
    sim::resize_shots(width, height, ignored);
    casebook::surface_changed(width, height);
    return true;
  }
};
template <>
struct Action<sim::Verb::flag> {
  static bool run(const sim::Command& c, Context&) {
    // Assigns through the returned reference. parse_line has already limited the case to 1 to
    // kCaseCount and the value to 1 or 2.
    casebook::progress_flag(static_cast<int>(c.numbers[0])) = static_cast<int>(c.numbers[1]);
    return true;
  }
};
template <>
struct Action<sim::Verb::dump> {
  static bool run(const sim::Command&, Context& context) {
    // The flush sends the line out before the next command runs, so a program reading through a
    // pipe can react to each dump.
    std::cout << hosts::state_json(context.events.take()).dump() << "\n" << std::flush;
    return true;
  }
};
// The one action that can fail, and so the one that can end the run from inside the table.
template <>
struct Action<sim::Verb::shot> {
  static bool run(const sim::Command& c, Context& context) {
    std::string error;
    if (sim::write_shot(c.text, error)) return true;
    std::fprintf(stderr, "casebook-sim: line %llu: shot %s: %s\n", context.number,
                 sim::printable(c.text, 256).c_str(), error.c_str());
    return false;
  }
};

using Run = bool (*)(const sim::Command&, Context&);

// Expands to one function pointer per index, each index cast to its Verb. Index 0 gives the tap
// action and index 5 the wait action, so an entry's position is the verb's value.
template <std::size_t... verbs>
constexpr std::array<Run, sizeof...(verbs)> actions(std::index_sequence<verbs...>) {
  return {&Action<static_cast<sim::Verb>(verbs)>::run...};
}

// Runs a parsed command (from script line `number`); returns false to stop with status 2.
bool run(const sim::Command& c, unsigned long long number, hosts::EventLog& events) {
  // Built at compile time. The lookup below has no bounds check: it relies on the verb being one
  // of the kVerbCount values, which holds for what parse_line returns.
  static constexpr auto table = actions(std::make_index_sequence<sim::kVerbCount>());
  Context context{number, events};
  return table[static_cast<std::size_t>(c.verb)](c, context);
}

}  // namespace

// Options come first, then the script is opened and the pack chosen, all before the game can
// start. Each script line is then read, parsed and run in turn. Bad options, an unreadable script
// and a refused or failed command end with status 2; reaching the end of the script gives 0.
int main(int argc, char** argv) {
  Options options;
  if (int status = parse_options(argc, argv, options); status >= 0) return status;

  int in = STDIN_FILENO;
  if (!options.script.empty() && options.script != "-") {
    in = ::open(options.script.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // The order matters: fstat is asked about the descriptor only when open succeeded.
    if (in < 0 || ::fstat(in, &st) != 0) {
      std::fprintf(stderr, "casebook-sim: cannot read script '%s'\n",
                   sim::printable(options.script, 256).c_str());
      return 2;
    }
    // Opening a folder for reading succeeds and only the later read would fail, so it is caught
    // here, before the game starts.
    if (S_ISDIR(st.st_mode)) {
      std::fprintf(stderr, "casebook-sim: cannot read script '%s': it is a folder\n",
                   sim::printable(options.script, 256).c_str());
      return 2;
    }
  }
  if (!options.assets.empty()) engine::set_asset_root(options.assets);
  if (!options.apk.empty()) {
    std::string why;
    if (!sim::use_apk(options.apk, why)) {
      std::fprintf(stderr, "casebook-sim: --apk: '%s': %s\n", sim::printable(options.apk).c_str(),
                   why.c_str());
      return 2;
    }
  }

  hosts::EventLog events;
  // Installed before any start, so the log is in place when the first surface is created.
  events.install();
  // The game starts before the first command but a start line, which gives its surface.
  bool started = false;
  std::string line;
  sim::LineReader reader(in);
  // Counts blank and comment lines as well, so the number in a message matches the one an editor
  // shows.
  for (unsigned long long number = 1;; ++number) {
    std::string why;
    const sim::LineReader::Got got = reader.next(line, why);
    if (got == sim::LineReader::Got::end) break;
    if (got == sim::LineReader::Got::failed) {
      std::fprintf(stderr, "casebook-sim: line %llu: cannot read the script: %s\n", number,
                   why.c_str());
      return 2;
    }
    // The kind is tested as well as the text: a line whose first byte is NUL comes back empty but
    // refused, and must reach the error below.
    if (got == sim::LineReader::Got::line && line.empty()) continue;
    std::optional<sim::Command> command;
    // A refused line is not parsed. The command stays empty and the reader's reason stays in why.
    if (got == sim::LineReader::Got::line) command = sim::parse_line(line, &why);
    if (command && command->verb == sim::Verb::start && started)
      why = "start comes before every other command";
    // Both tests are needed: a late start line parses well and has only its reason set, while a
    // refused line has no command.
    if (!command || !why.empty()) {
      std::fprintf(stderr, "casebook-sim: line %llu: cannot run '%s': %s\n", number,
                   sim::printable(line).c_str(), why.c_str());
      return 2;
    }
    // Comment lines and lines of spaces give a command without a name. They pass before the start
    // below, so a start line may still follow them.
    if (command->name.empty()) continue;
    if (!started) {
      started = true;
      // The start line gives the first surface; any other line starts on the default one.
      if (command->verb != sim::Verb::start) start(options.width, options.height);
    }
    // Once the game has ended, later lines are still read and judged; only a dump (the state
    // at the end) and a shot (the last picture) have anything left to show.
    if (casebook::has_ended() && command->verb != sim::Verb::dump &&
        command->verb != sim::Verb::shot)
      continue;
    if (!run(*command, number, events)) return 2;
  }
  // A script without a single command still starts the game once.
  if (!started) start(options.width, options.height);
  return 0;
}
