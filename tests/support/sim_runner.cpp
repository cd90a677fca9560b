/*
 * Runs the casebook-sim program on a script text and turns each non-empty line of its standard
 * output into a JSON dump. run_sim passes the script through a temporary file, collects the error
 * output in a second one and reads that back once the process has ended. The other functions
 * search such a dump; effects and logs build on events_of, which keeps the events in order.
 */
#include "tests/support/sim_runner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/text_file.h"

namespace simtest {
namespace {

using testfiles::read_text;

// mkstemps fills in the X's in place, so it needs a writable, null-terminated buffer, and the
// suffix length to find them. The file stays on disk for the caller to remove.
std::string temp_file(const char* suffix) {
  std::string pattern = ::testing::TempDir() + "simXXXXXX" + suffix;
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = mkstemps(buf.data(), static_cast<int>(std::string_view(suffix).size()));
  if (fd >= 0) close(fd);
  return buf.data();
}

}  // namespace

SimRun run_sim(std::string_view script, std::string_view extra_args) {
  const std::string script_path = temp_file(".txt");
  const std::string err_path = temp_file(".err");
  {
    std::ofstream out(script_path);
    out << script;
  }
  std::string command = std::string(CASEBOOK_SIM_PATH) + " " + std::string(extra_args) + " " +
                        script_path + " 2>" + err_path;
  SimRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  std::array<char, 65536> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    out.append(buffer.data(), n);
  int raw = pclose(pipe);
  // A process that did not exit normally counts as -1, the same as one that could not be started.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) run.dumps.push_back(nlohmann::json::parse(line));
  run.stderr_text = read_text(err_path);
  std::remove(script_path.c_str());
  std::remove(err_path.c_str());
  return run;
}

const nlohmann::json& node(const nlohmann::json& dump, std::string_view name) {
  // Static, so the reference returned on a miss stays valid. A found node is a reference into the
  // dump and lasts no longer than it.
  static const nlohmann::json missing;
  for (const auto& n : dump.at("nodes"))
    if (n.at("name") == name) return n;
  ADD_FAILURE() << "no node named " << name << " in the dump";
  return missing;
}

bool has_node(const nlohmann::json& dump, std::string_view name) {
  for (const auto& n : dump.at("nodes"))
    if (n.at("name") == name) return true;
  return false;
}

std::vector<nlohmann::json> events_of(const nlohmann::json& dump, std::string_view kind) {
  std::vector<nlohmann::json> out;
  for (const auto& e : dump.at("events"))
    if (e.at("kind") == kind) out.push_back(e);
  return out;
}

std::vector<std::string> effects(const nlohmann::json& dump) {
  std::vector<std::string> out;
  for (const auto& e : events_of(dump, "effect")) out.push_back(e.at("file"));
  return out;
}

std::vector<std::string> logs(const nlohmann::json& dump) {
  std::vector<std::string> out;
  for (const auto& e : events_of(dump, "log")) out.push_back(e.at("text"));
  return out;
}

bool on_screen(const nlohmann::json& n) {
  const double x = n.at("x"), y = n.at("y");
  return x >= 0 && x <= 1024 && y >= 0 && y <= 768;
}

}  // namespace simtest
