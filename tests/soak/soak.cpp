#include "tests/soak/soak.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/text_file.h"

namespace soak {
namespace {

using testfiles::read_text;

using nlohmann::json;

constexpr double kWidth = 1024, kHeight = 768;
// No screen holds more than its set-up sprites and the particle bursts of five finds.
constexpr std::size_t kMaxNodes = 300;
// Far beyond any parking place, yet small enough to catch a position running away.
constexpr double kMaxCoordinate = 1e6;
// A step runs at most about two minutes of game time: even under the sanitizers its dump
// comes well within this.
constexpr int kStepTimeoutMs = 120000;

// splitmix64: small, fast and the same on every platform.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A whole number in [lo, hi].
  int between(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  // A number in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
  bool chance(double p) { return unit() < p; }
  // An index drawn by weight.
  std::size_t pick(const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights) total += w;
    double r = unit() * total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      if (r < weights[i]) return i;
      r -= weights[i];
    }
    return weights.size() - 1;
  }

 private:
  std::uint64_t state_;
};

// ---------------------------------------------------------------------------------------
// The sim as a child process, fed one step at a time.

class SimProcess {
 public:
  enum class Read { line, eof, timeout };

  SimProcess() = default;
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  ~SimProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close_fd(in_);
    close_fd(out_);
  }

  // Starts the sim reading its script from a pipe; its error output goes to err_path.
  bool start(const std::string& path, const std::string& err_path, std::string& error) {
    int to_child[2], from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0) return fail(error, "pipe");
    if (pipe2(from_child, O_CLOEXEC) != 0) {
      close(to_child[0]);
      close(to_child[1]);
      return fail(error, "pipe");
    }
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (err < 0) {
      for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) close(fd);
      return fail(error, "cannot write " + err_path);
    }
    std::vector<char> path_text(path.begin(), path.end());
    path_text.push_back('\0');
    char* const argv[] = {path_text.data(), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls between fork and exec: other threads may hold locks.
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      dup2(err, 2);
      execv(argv[0], argv);
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    close(err);
    if (pid_ < 0) {
      close(to_child[1]);
      close(from_child[0]);
      return fail(error, "fork");
    }
    in_ = to_child[1];
    out_ = from_child[0];
    return true;
  }

  // Writes script text; false once the sim has gone.
  bool send(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(in_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  // Reads one line of the sim's output.
  Read read_line(std::string& line, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return Read::line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) return Read::timeout;
      pollfd p{out_, POLLIN, 0};
      const int ready = poll(&p, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return ready == 0 ? Read::timeout : Read::eof;
      char chunk[65536];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Read::eof;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // Ends the script and waits for the sim: its exit status, 128 + the signal that ended
  // it, or -1 when it had to be killed.
  int finish(int timeout_ms) {
    close_fd(in_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int raw = 0;
    for (;;) {
      const pid_t done = waitpid(pid_, &raw, WNOHANG);
      if (done == pid_) break;
      if (done < 0 && errno != EINTR) return -1;
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    return WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
  }

 private:
  static bool fail(std::string& error, const std::string& what) {
    error = what + ": " + std::strerror(errno);
    return false;
  }
  static void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

// ---------------------------------------------------------------------------------------
// Steps: what the random player does next, chosen from what the last dump shows.

std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

struct Point {
  double x, y;
};

struct Step {
  std::vector<std::string> lines;
  StepInput input;
  bool title_back = false;  // a back key on the title: the game ends

  // A touch line (tap, down, move or up) at a design point.
  void touch(const char* phase, double x, double y) {
    lines.push_back(std::string(phase) + " " + num(x) + " " + num(y));
    if (phase == std::string("tap") || phase == std::string("up"))
      input.touch_ends.push_back({x, y});
  }

  // A recording's touch line: the touches of `ids` at `points` delivered together (phase
  // began, moved, ended or cancelled). The game logs the first touch of an ended set.
  void touches(const char* phase, const std::vector<int>& ids, const std::vector<Point>& at) {
    std::string line = std::string("touch ") + phase;
    for (std::size_t i = 0; i < ids.size(); ++i)
      line += " " + std::to_string(ids[i]) + " " + num(at[i].x) + " " + num(at[i].y);
    lines.push_back(line);
    if (phase == std::string("ended") && !at.empty())
      input.touch_ends.push_back({at[0].x, at[0].y});
  }
};

std::string seconds(int frames) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", frames / 60.0);
  return text;
}

// A node's box as numbers.
struct Box {
  double x0, y0, x1, y1;
  Point centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  double area() const { return (x1 - x0) * (y1 - y0); }
};

Box box_of(const json& node) {
  const json& b = node.at("box");
  return {b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()};
}

bool in_window(Point p) {
  return p.x >= 0 && p.x <= kWidth && p.y >= 0 && p.y <= kHeight;
}

bool is_case(const std::string& scene) {
  return scene.rfind("level_", 0) == 0 && scene != "level_screen";
}

// The places every screen's controls stand at (title, case select, suspect phase).
constexpr Point kSpots[] = {{696, 323}, {950, 384}, {83, 384},  {512, 384}, {250, 384}, {772, 384},
                            {240, 120}, {512, 200}, {770, 120}, {980, 37},  {50, 620}};

constexpr int kSurfaces[][2] = {{1024, 768}, {800, 600},   {1280, 720}, {1920, 1080}, {480, 320},
                                {768, 1024}, {2048, 1536}, {1366, 768}, {64, 48},     {1, 1}};

// Where a run's shots go; each run overwrites its own.
std::string shot_path(const RunPlan& plan) {
  return plan.temp_dir + "/soak-" + std::to_string(plan.seed) + "-" + std::to_string(getpid()) +
         ".png";
}

class Player {
 public:
  Player(Rng& rng, const RunPlan& plan) : rng_(rng), plan_(plan) {}

  bool paused() const { return paused_; }

  // The next step after the state in `dump`.
  Step next(const json& dump) {
    Step s;
    const std::string scene = dump.at("scene");
    if (paused_) {
      switch (rng_.pick({5, 4, 1})) {
        case 0:
          resume(s);
          break;
        case 1:
          wait(s);
          break;
        default:
          surface(s);
          break;
      }
      return s;
    }
    const bool in_case = is_case(scene);
    const bool select = scene == "level_screen";
    const bool title = scene == "HelloWorld";
    // The back key ends the game on the title and leaves a case: rarer there.
    const double back = title ? 0.3 : in_case ? 0.7 : 3;
    const std::vector<double> weights = {
        40,                        // 0 tap a node in view
        6,                         // 1 tap a control's place
        6,                         // 2 tap anywhere
        in_case ? 12.0 : 4.0,      // 3 drag
        2,                         // 4 a lone touch phase
        25,                        // 5 wait
        back,                      // 6 back
        1.5,                       // 7 pause
        1,                         // 8 new surface
        2,                         // 9 flag
        select ? 15.0 : 0.0,       // 10 open a case from its card
        plan_.shots ? 0.15 : 0.0,  // 11 shot
        1,                         // 12 two fingers at once
    };
    switch (rng_.pick(weights)) {
      case 0:
        tap(s, target(dump));
        break;
      case 1:
        tap(s, kSpots[rng_.between(0, static_cast<int>(std::size(kSpots)) - 1)]);
        break;
      case 2:
        tap(s, anywhere());
        break;
      case 3:
        drag(s, dump);
        break;
      case 4:
        lone_phase(s, dump);
        break;
      case 5:
        wait(s);
        break;
      case 6:
        s.lines.push_back("back");
        s.title_back = title;
        break;
      case 7:
        s.lines.push_back("pause");
        paused_ = true;
        break;
      case 8:
        surface(s);
        break;
      case 9:
        flag(s, rng_.between(1, 20), rng_.between(1, 2));
        break;
      case 10:
        open_case(s, dump, rng_.between(1, 20));
        break;
      case 11:
        s.lines.push_back("shot " + shot_path(plan_));
        break;
      default:
        two_fingers(s, dump);
        break;
    }
    return s;
  }

  // From the case select screen, case n's card opened with a flag, paged to and tapped.
  // False when the dump shows no card in the middle.
  bool open_case(Step& s, const json& dump, int n) {
    int shown = 0;
    for (const json& node : dump.at("nodes")) {
      const std::string name = node.at("name");
      if (name.rfind("case_card_", 0) == 0 && node.at("x") == 512.0 && node.at("y") == 384.0)
        shown = std::atoi(name.c_str() + 10);
    }
    if (shown == 0) return false;
    if (n > 1) flag(s, n - 1, 2);
    for (int i = shown; i < n; ++i) s.touch("tap", 950, 384);
    for (int i = shown; i > n; --i) s.touch("tap", 83, 384);
    s.touch("tap", 512, 384);
    s.lines.push_back("wait " + seconds(6));
    return true;
  }

  static void flag(Step& s, int n, int v) {
    s.lines.push_back("flag " + std::to_string(n) + " " + std::to_string(v));
    s.input.flags[n] = v;
  }

  void tap(Step& s, Point p) {
    s.touch("tap", p.x, p.y);
    if (rng_.chance(0.5)) s.lines.push_back("wait " + seconds(rng_.between(1, 10)));
  }

 private:
  // A point of a node in view: the search items the most likely, then the controls, then
  // the bar's icons, labels and badges that no touch is meant for; any point when nothing
  // is in view.
  Point target(const json& dump) {
    std::vector<Box> boxes;
    std::vector<double> weights;
    for (const json& node : dump.at("nodes")) {
      const Box b = box_of(node);
      if (!in_window(b.centre()) || b.area() >= 0.95 * kWidth * kHeight) continue;
      const std::string name = node.at("name");
      const bool item = name.rfind("clue_sprite_", 0) == 0 || name == "evidence_sprite";
      const bool decor = node.at("kind") != "sprite" || name.find("icon") != std::string::npos ||
                         name.find("badge") != std::string::npos || name == "panel_sprite";
      boxes.push_back(b);
      weights.push_back(item ? 6 : decor ? 0.3 : 1.5);
    }
    if (boxes.empty()) return anywhere();
    const Box& b = boxes[rng_.pick(weights)];
    if (rng_.chance(0.6)) return b.centre();
    return {rng_.between(b.x0, b.x1), rng_.between(b.y0, b.y1)};
  }

  Point anywhere() { return {rng_.between(-50.0, kWidth + 50), rng_.between(-50.0, kHeight + 50)}; }

  // A finger put down on a node (or anywhere), moved in a few steps, lifted on another; in
  // the jigsaw, often a loose part carried to its own place.
  void drag(Step& s, const json& dump) {
    Point from = rng_.chance(0.8) ? target(dump) : anywhere();
    Point to = rng_.chance(0.6) ? target(dump) : anywhere();
    std::map<std::string, Box> shown;
    for (const json& node : dump.at("nodes")) {
      const Box b = box_of(node);
      if (in_window(b.centre())) shown[node.at("name")] = b;
    }
    std::vector<std::pair<Box, Box>> parts;
    for (int k = 1; k <= 5; ++k) {
      auto loose = shown.find("loose_part_" + std::to_string(k));
      auto place = shown.find("part_target_" + std::to_string(k));
      if (loose != shown.end() && place != shown.end())
        parts.emplace_back(loose->second, place->second);
    }
    if (!parts.empty() && rng_.chance(0.5)) {
      const auto& part = parts[rng_.between(0, static_cast<int>(parts.size()) - 1)];
      from = part.first.centre();
      to = part.second.centre();
    }
    // As a recording has it, now and then: a finger of its own id, moved frame by frame.
    if (rng_.chance(0.3)) {
      const std::vector<int> id = {rng_.between(1, 3)};
      s.touches("began", id, {from});
      const int moves = rng_.between(1, 8);
      for (int i = 1; i <= moves; ++i) {
        s.lines.push_back("frame " + step_seconds());
        const double t = static_cast<double>(i) / moves;
        s.touches("moved", id, {{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
      }
      if (rng_.chance(0.9)) s.touches(rng_.chance(0.9) ? "ended" : "cancelled", id, {to});
      return;
    }
    s.touch("down", from.x, from.y);
    const int moves = rng_.between(1, 8);
    for (int i = 1; i <= moves; ++i) {
      if (rng_.chance(0.7)) s.lines.push_back("wait " + seconds(1));
      const double t = static_cast<double>(i) / moves;
      s.touch("move", from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    if (rng_.chance(0.9)) s.touch("up", to.x, to.y);
  }

  // A touch phase on its own: a finger down, moved or lifted with nothing before it.
  void lone_phase(Step& s, const json& dump) {
    static const char* const phases[] = {"down", "move", "up"};
    const Point p = target(dump);
    s.touch(phases[rng_.between(0, 2)], p.x, p.y);
  }

  // A real frame's time step as a recording gives it: 0 to 50 ms, to the microsecond.
  std::string step_seconds() {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", rng_.between(0, 50000) / 1e6);
    return text;
  }

  // Two fingers down together, moved together and lifted together.
  void two_fingers(Step& s, const json& dump) {
    const Point a = target(dump), b = anywhere();
    const std::vector<int> ids = {1, 2};
    s.touches("began", ids, {a, b});
    s.lines.push_back("frame " + step_seconds());
    const std::vector<Point> to = {{a.x + 20, a.y - 10}, {b.x - 20, b.y + 10}};
    s.touches("moved", ids, to);
    s.touches("ended", ids, to);
  }

  // From one frame to past a whole countdown, short waits the most likely; now and then a
  // run of real frame steps instead, as a recording has them.
  void wait(Step& s) {
    if (rng_.chance(0.15)) {
      const int frames = rng_.between(1, 30);
      for (int i = 0; i < frames; ++i) s.lines.push_back("frame " + step_seconds());
      return;
    }
    int frames = 1;
    switch (rng_.pick({35, 25, 20, 15, 5, 1.5})) {
      case 0:
        frames = 1;
        break;
      case 1:
        frames = rng_.between(2, 10);
        break;
      case 2:
        frames = rng_.between(11, 60);
        break;
      case 3:
        frames = rng_.between(61, 300);
        break;
      case 4:
        frames = rng_.between(301, 1800);
        break;
      default:
        frames = rng_.between(1801, 7800);
        break;
    }
    s.lines.push_back("wait " + seconds(frames));
  }

  void resume(Step& s) {
    s.lines.push_back("resume");
    paused_ = false;
  }

  void surface(Step& s) {
    const auto& size = kSurfaces[rng_.between(0, static_cast<int>(std::size(kSurfaces)) - 1)];
    s.lines.push_back("surface " + std::to_string(size[0]) + " " + std::to_string(size[1]));
  }

  Rng& rng_;
  const RunPlan& plan_;
  bool paused_ = false;
};

// ---------------------------------------------------------------------------------------
// The invariants of one dump, and of one dump against the one before.

bool known_scene(const std::string& scene) {
  if (scene == "HelloWorld" || scene == "level_screen") return true;
  for (int n = 1; n <= 20; ++n)
    if (scene == "level_" + std::to_string(n)) return true;
  return false;
}

bool finite_number(const json& v) {
  return v.is_number() && std::isfinite(v.get<double>()) &&
         std::abs(v.get<double>()) <= kMaxCoordinate;
}

std::optional<std::string> check_node(const json& node) {
  const std::string name = node.value("name", std::string("?"));
  for (const char* key : {"x", "y", "rotation"})
    if (!finite_number(node.at(key)))
      return "node " + name + ": " + key + " is " + node.at(key).dump();
  const json& box = node.at("box");
  if (!box.is_array() || box.size() != 4) return "node " + name + ": box is " + box.dump();
  for (const json& v : box)
    if (!finite_number(v)) return "node " + name + ": box is " + box.dump();
  if (box[0].get<double>() > box[2].get<double>() || box[1].get<double>() > box[3].get<double>())
    return "node " + name + ": box is inside out: " + box.dump();
  const json& scale = node.at("scale");
  if (!scale.is_array() || scale.size() != 2 || !finite_number(scale[0]) ||
      !finite_number(scale[1]))
    return "node " + name + ": scale is " + scale.dump();
  const json& opacity = node.at("opacity");
  if (!opacity.is_number_integer() || opacity.get<int>() < 0 || opacity.get<int>() > 255)
    return "node " + name + ": opacity is " + opacity.dump();
  return std::nullopt;
}

std::vector<std::string> scene_events(const json& dump) {
  std::vector<std::string> out;
  for (const json& e : dump.at("events"))
    if (e.at("kind") == "scene") out.push_back(e.at("name"));
  return out;
}

bool logged(const json& dump, const std::string& text) {
  for (const json& e : dump.at("events"))
    if (e.at("kind") == "log" && e.at("text") == text) return true;
  return false;
}

// The names of a dump's nodes other than particle effects, and the number of effects.
std::multiset<std::string> fixed_nodes(const json& dump, std::size_t& effects) {
  std::multiset<std::string> names;
  effects = 0;
  for (const json& node : dump.at("nodes")) {
    if (node.at("kind") == "particles")
      ++effects;
    else
      names.insert(node.at("name").get<std::string>());
  }
  return names;
}

bool banner_in_view(const json& dump, const char* name) {
  for (const json& node : dump.at("nodes"))
    if (node.at("name") == name && in_window(box_of(node).centre())) return true;
  return false;
}

}  // namespace

std::optional<std::string> check(const nlohmann::json* prev, const nlohmann::json& cur,
                                 const StepInput& input, bool paused, Coverage& cov) {
  const std::map<int, int>& written = input.flags;
  for (const char* key : {"time", "frame", "scene", "running", "ended", "nodes", "flags", "events"})
    if (!cur.contains(key)) return std::string("the dump has no ") + key;
  const std::string scene = cur.at("scene");
  if (!known_scene(scene)) return "unknown scene '" + scene + "'";
  if (cur.at("ended") == true) return "the game ended without the back key on the title";
  if (cur.at("running") != !paused)
    return std::string("the frame loop is ") + (paused ? "running while paused" : "stopped");
  const json& nodes = cur.at("nodes");
  if (nodes.size() > kMaxNodes) return "the scene holds " + std::to_string(nodes.size()) + " nodes";
  for (const json& node : nodes)
    if (auto bad = check_node(node)) return bad;

  const json& flags = cur.at("flags");
  if (flags.size() != 20) return "the dump has " + std::to_string(flags.size()) + " flags";
  for (int n = 1; n <= 20; ++n) {
    const json& f = flags[n - 1];
    if (!f.is_number_integer() || (f != 1 && f != 2))
      return "flag " + std::to_string(n) + " is " + f.dump();
  }

  const std::vector<std::string> entered = scene_events(cur);
  for (const std::string& name : entered) {
    if (!known_scene(name)) return "a scene event names '" + name + "'";
    if (name == "HelloWorld") ++cov.title_entries;
    if (name == "level_screen") ++cov.select_entries;
    if (is_case(name)) ++cov.entered[std::atoi(name.c_str() + 6)];
  }
  // Every touch that ends logs its point, in every screen.
  std::vector<std::array<double, 2>> points;
  for (const json& e : cur.at("events")) {
    double x = 0, y = 0;
    if (e.at("kind") == "log" &&
        std::sscanf(e.at("text").get<std::string>().c_str(), "x=%lf,y=%lf", &x, &y) == 2)
      points.push_back({x, y});
  }
  if (points.size() != input.touch_ends.size())
    return std::to_string(input.touch_ends.size()) + " touches ended and " +
           std::to_string(points.size()) + " were logged";
  for (std::size_t i = 0; i < points.size(); ++i)
    if (std::abs(points[i][0] - input.touch_ends[i][0]) > 0.01 ||
        std::abs(points[i][1] - input.touch_ends[i][1]) > 0.01)
      return "a touch ended at (" + num(input.touch_ends[i][0]) + ", " +
             num(input.touch_ends[i][1]) + ") and was logged at (" + num(points[i][0]) + ", " +
             num(points[i][1]) + ")";
  if (logged(cur, "game over")) ++cov.timeouts;
  cov.frames = cur.at("frame").get<long>();
  if (!prev) return std::nullopt;

  if (cur.at("frame").get<long>() < prev->at("frame").get<long>() ||
      cur.at("time").get<double>() < prev->at("time").get<double>())
    return "the clock went back";
  if (banner_in_view(cur, "failed_banner") && !banner_in_view(*prev, "failed_banner"))
    ++cov.failed_banners;

  // A flag changes only by the script's own flag line or while its case's scene runs.
  const std::string prev_scene = prev->at("scene");
  for (int n = 1; n <= 20; ++n) {
    const int before = prev->at("flags")[n - 1], after = flags[n - 1];
    const std::string own = "level_" + std::to_string(n);
    const bool ran = prev_scene == own || scene == own ||
                     std::find(entered.begin(), entered.end(), own) != entered.end();
    const auto line = written.find(n);
    const bool scripted = line != written.end();
    if (scripted && !ran && after != line->second)
      return "flag " + std::to_string(n) + " is " + std::to_string(after) +
             " after the line flag " + std::to_string(n) + " " + std::to_string(line->second);
    if (before == after || scripted) continue;
    if (!ran)
      return "flag " + std::to_string(n) + " went from " + std::to_string(before) + " to " +
             std::to_string(after) + " in " + scene + ", away from case " + std::to_string(n);
    if (after == 1 && !logged(cur, "game over"))
      return "case " + std::to_string(n) + " set its flag back to 1 without a time-out";
    if (after == 2) ++cov.solved[n];
  }

  // Within one scene nothing is removed, and only particle effects are added.
  if (entered.empty() && scene == prev_scene) {
    std::size_t effects_before = 0, effects_after = 0;
    const auto before = fixed_nodes(*prev, effects_before);
    const auto after = fixed_nodes(cur, effects_after);
    if (before != after) return "the nodes of " + scene + " changed other than by effects";
    if (effects_after < effects_before) return "particle effects left " + scene;
  }
  return std::nullopt;
}

namespace {

bool sanitizer_report(const std::string& text) {
  for (const char* mark :
       {"runtime error:", "AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer"})
    if (text.find(mark) != std::string::npos) return true;
  return false;
}

}  // namespace

void Coverage::add(const Coverage& o) {
  steps += o.steps;
  frames += o.frames;
  for (int n = 0; n <= 20; ++n) {
    entered[n] += o.entered[n];
    solved[n] += o.solved[n];
  }
  timeouts += o.timeouts;
  failed_banners += o.failed_banners;
  title_entries += o.title_entries;
  select_entries += o.select_entries;
}

RunResult run(const std::string& sim_path, const RunPlan& plan) {
  RunResult result;
  Rng rng(plan.seed);
  Player player(rng, plan);
  const std::string err_path = plan.temp_dir + "/soak-" + std::to_string(plan.seed) + "-" +
                               std::to_string(getpid()) + ".err";
  SimProcess sim;
  // Ends the sim (killing it after wait_ms), keeps its error output and removes the run's
  // files; returns its status.
  auto end_sim = [&](int wait_ms) {
    const int status = sim.finish(wait_ms);
    result.sim_stderr = read_text(err_path);
    std::remove(err_path.c_str());
    std::remove(shot_path(plan).c_str());
    return status;
  };
  auto fail = [&](const std::string& what) {
    result.ok = false;
    result.failure = what;
    return result;
  };
  std::string error;
  if (!sim.start(sim_path, err_path, error)) return fail("cannot start the sim: " + error);

  json prev;
  bool have_prev = false;
  for (int i = 0; i <= plan.steps; ++i) {
    const std::string where = "step " + std::to_string(i) + ": ";
    Step step;
    if (i == 1 && plan.first_case > 0) {
      step.touch("tap", 696, 323);
      step.lines.push_back("wait " + seconds(6));
    } else if (i == 2 && plan.first_case > 0) {
      if (!player.open_case(step, prev, plan.first_case)) {
        end_sim(kStepTimeoutMs);
        return fail(where + "the Play button did not lead to the case select screen");
      }
    } else if (i > 0) {
      step = player.next(prev);
    }
    std::string text;
    for (const std::string& line : step.lines) text += line + "\n";
    text += "dump\n";
    result.script += text;
    result.coverage.steps = i;

    std::string line;
    SimProcess::Read got = SimProcess::Read::eof;
    if (sim.send(text)) got = sim.read_line(line, kStepTimeoutMs);
    if (got == SimProcess::Read::timeout) {
      end_sim(0);
      return fail(where + "no dump within two minutes");
    }
    if (got == SimProcess::Read::eof) {
      const int status = end_sim(kStepTimeoutMs);
      if (step.title_back && status == 0 && !sanitizer_report(result.sim_stderr)) {
        result.coverage.ended = true;
        return result;
      }
      return fail(where + "the sim stopped with status " + std::to_string(status));
    }
    json cur;
    std::optional<std::string> bad;
    try {
      cur = json::parse(line);
      bad = check(have_prev ? &prev : nullptr, cur, step.input, player.paused(), result.coverage);
      if (!bad && i == 2 && plan.first_case > 0 &&
          cur.at("scene") != "level_" + std::to_string(plan.first_case))
        bad = "case " + std::to_string(plan.first_case) + "'s card did not open it";
    } catch (const std::exception& e) {
      bad = std::string("the dump is not a dump: ") + e.what();
    }
    if (bad) {
      end_sim(kStepTimeoutMs);
      return fail(where + *bad);
    }
    prev = std::move(cur);
    have_prev = true;
  }
  const int status = end_sim(kStepTimeoutMs);
  if (status != 0) return fail("the sim ended with status " + std::to_string(status));
  if (sanitizer_report(result.sim_stderr)) return fail("the sanitizers reported a fault");
  return result;
}

std::string report(const RunPlan& plan, const RunResult& r) {
  std::ostringstream out;
  out << "soak seed " << plan.seed << " (" << plan.steps << " steps";
  if (plan.first_case > 0) out << ", first case " << plan.first_case;
  out << "): " << r.failure << "\n";
  if (!r.sim_stderr.empty()) out << "--- the sim's error output ---\n" << r.sim_stderr << "\n";
  out << "--- the script (save it and replay it with casebook-sim FILE) ---\n"
      << r.script << "--- end of script ---\n";
  return out.str();
}

}  // namespace soak
