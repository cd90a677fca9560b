/*
 * Builds text scripts for the sim, runs them and checks the JSON dumps that come back. A `Script`
 * keeps its text, a clock of 60 frames a second and the order of its dumps in step; `play` runs it
 * and `Play::at` finds a dump by its label. A script opens its case first, since that sets the
 * clock which `until` counts on. Tap points come from `opening_dump`, a separate cached run, so
 * the layout is known before the script under test is written.
 */
#include "tests/cases/case_play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace casetest {
namespace {

// A number as a script writes it.
std::string number(double v) {
  // Three decimals are fine enough for frame times: one frame, 1/60 s, is written as 0.017, which
  // is 1.02 frames.
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

}  // namespace

Script& Script::open_case1() {
  // The title's Play button, then the case 1 card; the case starts on the next frame, so
  // after the last wait it has run for 0.1 s.
  line("tap 696 323");
  line("wait 0.1");
  line("tap 512 384");
  line("wait 0.1");
  // Set, not added to: the 0.1 s wait is 6 frames, and waits from before the case opened must not
  // count.
  frames_ = 6;
  return *this;
}

Script& Script::open_case(int n) {
  // Case 1 has no case before it to mark as solved.
  if (n == 1) return open_case1();
  line("flag " + std::to_string(n - 1) + " 2");
  line("tap 696 323");
  line("wait 0.1");
  // The first card shows without paging, so case n takes n - 1 taps: two for case 3.
  for (int page = 1; page < n; ++page) line("tap 950 384");
  line("tap 512 384");
  line("wait 0.1");
  frames_ = 6;
  return *this;
}

// Leaves the clock alone, so a wait written through here is not counted by `now` or `until`.
Script& Script::line(std::string_view text) {
  text_.append(text);
  text_.push_back('\n');
  return *this;
}

Script& Script::tap(Spot at) {
  return line("tap " + number(at.x) + " " + number(at.y));
}

Script& Script::down(Spot at) {
  return line("down " + number(at.x) + " " + number(at.y));
}

Script& Script::move(Spot at) {
  return line("move " + number(at.x) + " " + number(at.y));
}

Script& Script::up(Spot at) {
  return line("up " + number(at.x) + " " + number(at.y));
}

Script& Script::wait(double seconds) {
  // Text and clock both use the rounded frame count, so they cannot drift apart: 0.25 s becomes 15
  // frames and "wait 0.250".
  const long frames = std::lround(seconds * 60);
  frames_ += frames;
  return line("wait " + number(frames / 60.0));
}

Script& Script::until(double case_seconds) {
  const long target = std::lround(case_seconds * 60);
  // A time already passed fails the test but adds no line; a time equal to the clock adds none
  // either.
  EXPECT_GE(target, frames_) << "the script's clock cannot go back to " << case_seconds;
  if (target > frames_) wait((target - frames_) / 60.0);
  return *this;
}

Script& Script::dump(const std::string& label) {
  // The map's size before the insert is the position this dump will have in the run's output. That
  // holds only while every dump is requested through here, not with `line("dump")`.
  const int index = static_cast<int>(labels_.size());
  EXPECT_TRUE(labels_.emplace(label, index).second) << "dump label used twice: " << label;
  return line("dump");
}

Script& Script::flush() {
  // The running number keeps these labels distinct, and labelling them keeps the dump count in
  // `play` right.
  return dump("~" + std::to_string(++flushes_));
}

const json& Play::at(const std::string& label) const {
  // Static, so the returned reference stays valid; its empty lists let a failed test carry on
  // without finding anything.
  static const json empty = {{"nodes", json::array()}, {"events", json::array()}};
  auto it = labels.find(label);
  // A known label can still lack a dump when the run ended early.
  if (it == labels.end() || it->second >= static_cast<int>(run.dumps.size())) {
    ADD_FAILURE() << "no dump labelled " << label << " (sim status " << run.status << ", "
                  << run.stderr_text << ")";
    return empty;
  }
  return run.dumps[it->second];
}

Play play(const Script& script, const std::string& extra_args) {
  Play p{simtest::run_sim(script.text(), extra_args), script.labels()};
  // Non-fatal checks, because the caller needs a `Play` back even from a failed run.
  EXPECT_EQ(p.run.status, 0) << p.run.stderr_text;
  EXPECT_EQ(p.run.dumps.size(), p.labels.size()) << p.run.stderr_text;
  return p;
}

Box box_of(const json& node) {
  const auto& b = node.at("box");
  // A node without a box gets the all-zero one, whose centre is (0, 0).
  if (!b.is_array()) return {};
  return {b[0], b[1], b[2], b[3]};
}

Box box_of(const json& dump, std::string_view name) {
  return box_of(simtest::node(dump, name));
}

Spot centre_of(const json& node) {
  return box_of(node).centre();
}

Spot item_spot(const json& dump, int item) {
  const Box own = box_of(simtest::node(dump, kItems[item]));
  // Try the centre first, then points spread over the box.
  for (int ring = 0; ring <= 4; ++ring) {
    // Steps are a tenth of the box, so ring 4 stays inside the edges: for x from 100 to 200 it
    // spans 110 to 190. Smaller rings go first, which keeps the tap near the centre.
    for (int i = -ring; i <= ring; ++i) {
      for (int j = -ring; j <= ring; ++j) {
        const Spot p{(own.x0 + own.x1) / 2 + i * (own.x1 - own.x0) / 10,
                     (own.y0 + own.y1) / 2 + j * (own.y1 - own.y0) / 10};
        bool clear = own.holds(p);
        // Edges count as held, so a point on another item's border is rejected too.
        for (int other = 0; other < 5 && clear; ++other)
          if (other != item && box_of(simtest::node(dump, kItems[other])).holds(p)) clear = false;
        if (clear) return p;
      }
    }
  }
  ADD_FAILURE() << kItems[item] << " has no point of its own to tap";
  return {};
}

int count_named(const json& dump, std::string_view name) {
  int n = 0;
  for (const auto& node : dump.at("nodes"))
    if (node.at("name") == name) ++n;
  return n;
}

::testing::AssertionResult at_spot(const json& dump, std::string_view name, Spot spot) {
  if (!simtest::has_node(dump, name)) return ::testing::AssertionFailure() << "no node " << name;
  const json& n = simtest::node(dump, name);
  const double x = n.at("x"), y = n.at("y");
  // The tolerance absorbs rounding in the positions.
  if (std::abs(x - spot.x) < 0.01 && std::abs(y - spot.y) < 0.01)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << name << " is at (" << x << ", " << y << "), not (" << spot.x << ", " << spot.y << ")";
}

::testing::AssertionResult off_screen(const json& dump, std::string_view name) {
  if (!simtest::has_node(dump, name)) return ::testing::AssertionFailure() << "no node " << name;
  const json& n = simtest::node(dump, name);
  const Box b = box_of(n);
  // Strict comparisons: a box that just touches the window's edge still counts as in view. The
  // node's visible flag plays no part.
  if (b.x1 < 0 || b.x0 > 1024 || b.y1 < 0 || b.y0 > 768) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << name << " is in view at (" << n.at("x") << ", " << n.at("y") << ")";
}

int plays(const json& dump, std::string_view file) {
  int n = 0;
  for (const std::string& f : simtest::effects(dump))
    if (f == file) ++n;
  return n;
}

const json& opening_dump() {
  return opening_dump(1);
}

const json& opening_dump(int n) {
  // Each case is opened once per process. Map entries do not move when others are added, so
  // callers may keep the reference. A run without dumps is cached as an empty node list and not
  // tried again.
  static std::map<int, json> dumps;
  auto it = dumps.find(n);
  if (it == dumps.end()) {
    Script s;
    s.open_case(n).dump("open");
    Play p = play(s);
    it =
        dumps.emplace(n, p.run.dumps.empty() ? json{{"nodes", json::array()}} : p.run.dumps.front())
            .first;
  }
  return it->second;
}

Script& find_all_items(Script& s, const json& layout, double start) {
  // Items go one second apart because one still flying to the bar blocks the next find.
  for (int item = 0; item < 5; ++item) s.until(start + item).tap(item_spot(layout, item));
  return s;
}

Script& reach_choice(Script& s, const json& layout) {
  find_all_items(s, layout, 1.0);
  // Leaves the clock at 9.5 s, which callers read with `now` as the base for times after the pick.
  return s.until(9.0).tap(kCentre).until(9.5);
}

// GoogleTest finds this by its name and prints the row's name for a parameter.
void PrintTo(const CardPicks& c, std::ostream* os) {
  *os << c.name;
}

::testing::AssertionResult second_tap_lands(const json& dump, const CardPicks& c) {
  if (box_of(dump, c.other).holds(c.second)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the second tap misses " << c.other << " at x " << simtest::node(dump, c.other).at("x");
}

void expect_roles(const json& dump, std::span<const Role> roles) {
  EXPECT_EQ(dump.at("nodes").size(), roles.size());
  for (const Role& r : roles) {
    SCOPED_TRACE(r.name);
    if (!simtest::has_node(dump, r.name)) {
      ADD_FAILURE() << "no node " << r.name;
      continue;
    }
    const json& n = simtest::node(dump, r.name);
    // Labels are compared by their text, other nodes by their image file.
    EXPECT_EQ(n.at(n.at("kind") == "label" ? "text" : "image"), r.shows);
    EXPECT_TRUE(at_spot(dump, r.name, r.at));
    EXPECT_EQ(n.at("z"), r.z);
    EXPECT_EQ(n.at("visible"), r.visible);
  }
  std::vector<Role> drawn(roles.begin(), roles.end());
  // The sort must be stable, since equal z keeps creation order: z values 0, 1, 0 draw as first,
  // third, second. The dump's node order is compared with this.
  std::stable_sort(drawn.begin(), drawn.end(), [](auto& l, auto& r) { return l.z < r.z; });
  std::vector<std::string> expected, actual;
  for (const Role& r : drawn) expected.push_back(r.name);
  for (const auto& n : dump.at("nodes")) actual.push_back(n.at("name"));
  EXPECT_EQ(actual, expected);
}

}  // namespace casetest
