/*
 * Reads the command line into an Options and supplies the help text. parse_options walks the
 * arguments left to right, with value-taking options advancing the index past what they consume,
 * and stops at the first error. Options read before that error stay written, so the caller should
 * use the result only on true. A repeated option overwrites its earlier value.
 */
#include "hosts/desktop/options.h"

#include <charconv>
#include <cstring>

namespace desktop {
namespace {

// A whole positive number, nothing else.
bool positive_int(const char* text, int& out) {
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, out);
  // Requiring ptr == end rejects "12x", where parsing stops at the x. Overflow and empty text show
  // up in ec, while "0" and "-5" parse but fail the last test.
  return ec == std::errc{} && ptr == end && out > 0;
}

}  // namespace

bool parse_options(int argc, const char* const argv[], Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a later unknown argument still fails the call.
      o.help = true;
    } else if (arg == "--size") {
      // The bounds test comes first, so argv is not read past its end when a number is missing.
      if (i + 2 >= argc || !positive_int(argv[i + 1], o.width) ||
          !positive_int(argv[i + 2], o.height)) {
        error = "--size needs two positive integers";
        return false;
      }
      i += 2;
    } else if (arg == "--assets") {
      // An empty value is refused because an empty string in Options means the option was not
      // given.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = "--assets needs a folder";
        return false;
      }
      o.assets = argv[++i];
    } else if (arg == "--record" || arg == "--dump") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = arg + " needs a file";
        return false;
      }
      (arg == "--record" ? o.record : o.dump) = argv[++i];
    } else if (arg == "--labels") {
      o.labels = true;
    } else if (arg == "--stretch") {
      o.stretch = true;
    } else if (arg == "--desktop-gl") {
      o.desktop_gl = true;
    } else {
      error = "unknown argument '" + arg + "' (see --help)";
      return false;
    }
  }
  // Checked after the loop, so the order of the two options does not matter.
  if (o.labels && !o.assets.empty()) {
    error = "--labels and --assets each choose the pack: give one of them";
    return false;
  }
  return true;
}

const char* usage() {
  // A raw string: its line breaks and indentation are printed exactly as typed. The default size
  // is written out here by hand, so it must be changed together with the defaults in Options.
  return R"(usage: casebook [--size W H] [--stretch] [--assets DIR | --labels] [--desktop-gl]
                [--record FILE] [--dump FILE]

Plays Casebook in a window.

  --size W H     window size in pixels (default 1024 x 768); the window is resizable
                 and the game keeps its 4:3 shape in it, centred between dark bars
  --stretch      stretch the game over the whole window instead, whatever its shape
  --assets DIR   the asset pack to load (default: the generated placeholder pack)
  --labels       the generated pack with every picture drawn as a box labelled with its
                 file name
  --desktop-gl   use a desktop GL context instead of GL ES 2
  --record FILE  record the session into FILE as it goes: a script that casebook-sim
                 replays frame for frame
  --dump FILE    when the game ends, write its state into FILE as the sim's dump line does
                 (and beside each recording F9 saves, the state of that moment)
  --help         this text

Mouse or fingers touch; Escape, Backspace or the back key go back (on the title screen
they end the game). F12 writes a screenshot of the game's picture, casebook-shot-N.png,
into the current folder. F5 re-creates the GL context, as after a lost surface. The whole
session is kept in memory: F9 saves it as casebook-recording-N.txt into the current folder.
)";
}

}  // namespace desktop
