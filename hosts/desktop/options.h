// The desktop game's command line.
#pragma once

#include <string>

namespace desktop {

struct Options {
  int width = 1024;
  int height = 768;
  std::string assets;       // empty: the built-in default pack
  bool labels = false;      // the built-in labelled pack: each picture shows its file name
  bool desktop_gl = false;  // skip GL ES and ask for a desktop GL context
  std::string record;       // the file the session is recorded into as it goes
  std::string dump;         // the file the state is written to when the game ends
  bool stretch = false;     // the picture fills the window whatever its shape
  bool help = false;
};

// Parses argv; false with a message in error for an unknown option or a bad value.
bool parse_options(int argc, const char* const argv[], Options& out, std::string& error);

// The --help text.
const char* usage();

}  // namespace desktop
