// casebook-assets: writes the placeholder asset pack, or checks any pack against the manifest.
//   casebook-assets generate [--labels] DIR
//   casebook-assets check DIR
//   casebook-assets plan DIR
//   casebook-assets page-icons DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/check.h"
#include "assets/generate.h"
#include "assets/load_plan.h"
#include "assets/page_icons.h"

namespace {

// Prints how to call the program; usage errors exit with 2.
int usage() {
  std::fprintf(stderr,
               "usage: casebook-assets generate DIR            write the placeholder asset pack\n"
               "       casebook-assets generate --labels DIR   the same, each picture a box\n"
               "                                               labelled with its file name\n"
               "       casebook-assets check DIR               check an asset pack against the\n"
               "                                               manifest\n"
               "       casebook-assets plan DIR                print the web page's load group of\n"
               "                                               every file, in load order (and a\n"
               "                                               picture's width, height, opaque)\n"
               "       casebook-assets page-icons DIR          write the web page's own icons\n");
  return 2;
}

// Prints one line per shortfall and a summary; 0 when nothing falls short, else 1.
int check(const std::filesystem::path& dir) {
  std::error_code ec;
  // This overload reports errors through `ec` instead of throwing, so a missing or unreadable path
  // simply counts as no directory. It returns 2, as a usage error does, which leaves 1 to mean
  // that the pack was checked and fell short.
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "casebook-assets: %s is not a directory\n", dir.c_str());
    return 2;
  }
  const casebook::assets::CheckResult result = casebook::assets::check_pack(dir);
  for (const auto& s : result.shortfalls) {
    std::printf("%s: %s\n", s.file.c_str(), s.rule.c_str());
  }
  std::printf("checked %d files in %s: %zu shortfall%s\n", result.files_checked, dir.c_str(),
              result.shortfalls.size(), result.shortfalls.size() == 1 ? "" : "s");
  return result.shortfalls.empty() ? 0 : 1;
}

}  // namespace

// Runs one command on one directory.
int main(int argc, char** argv) {
  using casebook::assets::Style;
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool labels = args.size() == 3 && args[0] == "generate" && args[1] == "--labels";
  // With the flag removed, `generate --labels out` becomes `generate out`, and the two-word test
  // below serves every command. This must come before `command` is bound to args[0], as it changes
  // the vector.
  if (labels) args.erase(args.begin() + 1);
  // The rfind call tests for a leading `--`. Without it, `generate --labels` with the folder
  // forgotten would have two words and be taken as a request to write into a folder named
  // `--labels`.
  if (args.size() != 2 || args[1].rfind("--", 0) == 0) return usage();
  const std::string& command = args[0];
  const std::filesystem::path dir = args[1];
  // Failures in the commands arrive as exceptions and end with 1; `load_plan`, for one, throws
  // from its directory iterator when the folder cannot be opened.
  try {
    if (command == "generate") {
      casebook::assets::generate_pack(dir, casebook::assets::default_tools(),
                                      labels ? Style::labels : Style::drawn);
      return 0;
    }
    if (command == "check") return check(dir);
    if (command == "page-icons") {
      casebook::assets::write_page_icons(dir);
      return 0;
    }
    if (command == "plan") {
      // Refused files go to stderr after the plan, so stdout holds nothing but tab-separated
      // lines. They do not change the exit code, which is 0 even when files were left out.
      std::vector<casebook::assets::PlanRefusal> refused;
      for (const auto& line : casebook::assets::load_plan(dir, &refused)) {
        std::printf("%s\t%s", line.group.c_str(), line.file.c_str());
        // A line has five fields when a PNG header was read and two otherwise, so a reader must
        // accept both.
        if (line.width > 0)
          std::printf("\t%d\t%d\t%d", line.width, line.height, line.opaque ? 1 : 0);
        std::printf("\n");
      }
      for (const auto& r : refused)
        std::fprintf(stderr, "casebook-assets: %s left out of the page: %s\n", r.file.c_str(),
                     r.why.c_str());
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "casebook-assets: %s\n", e.what());
    return 1;
  }
  // Reached when the two words were well formed but the command is none of the four.
  return usage();
}
