// casebook-sim: runs the game headless from a script and prints its state as JSON.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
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
      if (i + 2 >= argc || !parse_pixels(argv[i + 1], o.width) ||
          !parse_pixels(argv[i + 2], o.height)) {
        std::fprintf(stderr, "casebook-sim: --size needs two positive integers up to %d\n",
                     sim::kMaxSurfaceSide);
        return 2;
      }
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
  return -1;
}

// The host's touch of one finger at a design point, delivered in frame pixels.
void touch(void (*phase)(int, const int[], const float[], const float[]), double x, double y) {
  const int id = 0;
  const engine::Point at = hosts::design_to_frame(x, y);
  phase(1, &id, &at.x, &at.y);
}

// A touch line's touches, delivered together.
void touches(const sim::Command& c) {
  std::vector<int> ids;
  std::vector<float> xs, ys;
  for (std::size_t i = 0; i + 2 < c.numbers.size(); i += 3) {
    const engine::Point at = hosts::design_to_frame(c.numbers[i + 1], c.numbers[i + 2]);
    ids.push_back(static_cast<int>(c.numbers[i]));
    xs.push_back(at.x);
    ys.push_back(at.y);
  }
  const int count = static_cast<int>(ids.size());
  if (c.text == "began") casebook::touches_began(count, ids.data(), xs.data(), ys.data());
  if (c.text == "moved") casebook::touches_moved(count, ids.data(), xs.data(), ys.data());
  if (c.text == "ended") casebook::touches_ended(count, ids.data(), xs.data(), ys.data());
  if (c.text == "cancelled") casebook::touches_cancelled(count, ids.data(), xs.data(), ys.data());
}

// Starts the game on its first surface.
void start(int width, int height) {
  std::string ignored;
  sim::prepare_shots(width, height, ignored);
  casebook::surface_created(width, height);
}

// Runs one command (from script line `number`); returns false to stop with status 2.
bool run(const sim::Command& c, int number, hosts::EventLog& events) {
  const auto& n = c.numbers;
  if (c.name == "tap") {
    touch(casebook::touches_began, n[0], n[1]);
    touch(casebook::touches_ended, n[0], n[1]);
  } else if (c.name == "down") {
    touch(casebook::touches_began, n[0], n[1]);
  } else if (c.name == "move") {
    touch(casebook::touches_moved, n[0], n[1]);
  } else if (c.name == "up") {
    touch(casebook::touches_ended, n[0], n[1]);
  } else if (c.name == "touch") {
    touches(c);
  } else if (c.name == "frame") {
    casebook::frame_with_delta(n[0]);
  } else if (c.name == "resize") {
    std::string ignored;
    sim::resize_shots(static_cast<int>(n[0]), static_cast<int>(n[1]), ignored);
    casebook::surface_changed(static_cast<int>(n[0]), static_cast<int>(n[1]));
  } else if (c.name == "wait") {
    hosts::run_fixed_steps(n[0]);
  } else if (c.name == "back") {
    casebook::back_key();
  } else if (c.name == "pause") {
    casebook::pause();
  } else if (c.name == "resume") {
    casebook::resume();
  } else if (c.name == "surface") {
    std::string ignored;
    sim::prepare_shots(static_cast<int>(n[0]), static_cast<int>(n[1]), ignored);
    casebook::surface_created(static_cast<int>(n[0]), static_cast<int>(n[1]));
  } else if (c.name == "flag") {
    casebook::progress_flag(static_cast<int>(n[0])) = static_cast<int>(n[1]);
  } else if (c.name == "dump") {
    std::cout << hosts::state_json(events.take()).dump() << "\n" << std::flush;
  } else if (c.name == "shot") {
    std::string error;
    if (!sim::write_shot(c.text, error)) {
      std::fprintf(stderr, "casebook-sim: line %d: shot %s: %s\n", number, c.text.c_str(),
                   error.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int status = parse_options(argc, argv, options); status >= 0) return status;

  std::ifstream file;
  std::istream* in = &std::cin;
  if (!options.script.empty() && options.script != "-") {
    file.open(options.script);
    if (!file) {
      std::fprintf(stderr, "casebook-sim: cannot read script '%s'\n", options.script.c_str());
      return 2;
    }
    in = &file;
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
  events.install();
  // The game starts before the first command but a start line, which gives its surface.
  bool started = false;
  std::string line;
  for (int number = 1; std::getline(*in, line); ++number) {
    if (casebook::has_ended()) break;
    std::string why;
    const auto command = sim::parse_line(line, &why);
    if (command && command->name == "start" && started)
      why = "start comes before every other command";
    if (!command || !why.empty()) {
      std::fprintf(stderr, "casebook-sim: line %d: cannot run '%s': %s\n", number,
                   sim::printable(line).c_str(), why.c_str());
      return 2;
    }
    if (command->name.empty()) continue;
    if (!started) {
      started = true;
      if (command->name == "start") {
        start(static_cast<int>(command->numbers[0]), static_cast<int>(command->numbers[1]));
        continue;
      }
      start(options.width, options.height);
    }
    if (!run(*command, number, events)) return 2;
  }
  if (!started) start(options.width, options.height);
  return 0;
}
