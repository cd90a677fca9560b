// The pack's load groups: the files a host that fetches the pack in parts (the web page) fetches
// together. The asset tool's load plan puts each file in one; the game names the ones an input
// can lead to (load_groups_for_input in app/entry.h).
#pragma once

#include <string>

namespace casebook::load_groups {

inline constexpr const char* kTitle = "title";    // the title screen's files
inline constexpr const char* kSelect = "select";  // the case select screen's
inline constexpr const char* kCases = "cases";    // the files every case scene shares

// Case `number`'s own files.
inline std::string of_case(int number) {
  return "case-" + std::to_string(number);
}

}  // namespace casebook::load_groups
