// Runs casebook-sim on a script and hands back its dumps, for scenario tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace simtest {

struct SimRun {
  int status = -1;                    // exit status of the sim
  std::vector<nlohmann::json> dumps;  // one per `dump` line, in order
  std::string stderr_text;
};

// Runs the sim with the script text; extra_args go before the script (e.g. "--size 800 600").
SimRun run_sim(std::string_view script, std::string_view extra_args = "");

// The node of that name in a dump; fails the test (and returns null json) when absent.
const nlohmann::json& node(const nlohmann::json& dump, std::string_view name);
// True when the dump has a node of that name.
bool has_node(const nlohmann::json& dump, std::string_view name);

// The events of a dump of one kind ("effect", "log", "scene", "host", "music", "effects").
std::vector<nlohmann::json> events_of(const nlohmann::json& dump, std::string_view kind);
// The files of the "effect" events of a dump, in order.
std::vector<std::string> effects(const nlohmann::json& dump);
// The texts of the "log" events of a dump, in order.
std::vector<std::string> logs(const nlohmann::json& dump);

// Whether a node's centre is inside the 1024 x 768 window.
bool on_screen(const nlohmann::json& node);

}  // namespace simtest
