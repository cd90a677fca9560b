// The pack's load groups: the files a host that fetches the pack in parts (the web page) fetches
// together. The asset tool's load plan puts each file in one; the game names the ones an input
// can lead to (load_groups_for_input in app/entry.h). A screen's first group holds what it
// draws when it opens; what it may draw later comes in groups of its own.
#pragma once

#include <string>

namespace casebook::load_groups {

inline constexpr const char* kTitle = "title";    // the title screen's files
inline constexpr const char* kSelect = "select";  // case select's, but the cards after case 1's
inline constexpr const char* kCases = "cases";    // the files every case's search draws
// The files every case draws after its search: the suspect phase, the verdict, the jigsaw.
inline constexpr const char* kCasesLater = "cases-later";

// Case select's card of case `number` (2 to 20: case 1's is in kSelect).
inline std::string of_card(int number) {
  return "card-" + std::to_string(number);
}

// Case `number`'s own files of its search.
inline std::string of_case(int number) {
  return "case-" + std::to_string(number);
}

// Case `number`'s own files drawn after its search.
inline std::string of_case_later(int number) {
  return of_case(number) + "-later";
}

}  // namespace casebook::load_groups
