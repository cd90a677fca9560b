// casebook-bench: the engine measured against its limits. Each of its figures compares
// two figures taken in the same run, so a slow or noisy machine moves both sides alike. The
// renderer is the recording one: the draw list every renderer builds, with one recorded draw
// per run where a GL renderer makes its draw call, so the engine's CPU work is timed and no
// driver's.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/entry.h"
#include "cases/case_content.h"
#include "cases/case_scenes.h"
#include "engine/action.h"
#include "engine/asset_root.h"
#include "engine/backends/null/recording_renderer.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/pack/image_decode.h"
#include "engine/particle_system.h"
#include "engine/texture_cache.h"
#include "menus/hello_world.h"
#include "menus/level_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kWidth = 1024, kHeight = 768;  // frame = design space, so window = design
constexpr double kFrame = 1.0 / 60;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One line of the table.
struct Result {
  std::string name;
  std::string measured;
  std::string goal;
  bool met = false;
  std::string detail;
};

std::string fixed(double v, int digits, const char* unit = "") {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s", digits, v, unit);
  return text;
}

engine::RecordingRenderer* renderer = nullptr;

// Starts the game on a 1024 x 768 frame with the recording renderer.
void start_game() {
  static engine::RecordingRenderer r;
  renderer = &r;
  engine::Director::get().set_renderer(renderer);
  casebook::surface_created(static_cast<int>(kWidth), static_cast<int>(kHeight));
  casebook::frame_with_delta(kFrame);
}

void frames(int n) {
  for (int i = 0; i < n; ++i) casebook::frame_with_delta(kFrame);
}

// Makes the scene the running one (the swap happens at the start of the next frame).
void enter(std::unique_ptr<engine::Scene> scene) {
  engine::Director::get().replace_scene(std::move(scene));
  casebook::frame_with_delta(kFrame);
}

engine::Node* child(const char* name) {
  for (const auto& c : engine::Director::get().running_layer()->children())
    if (c->name() == name) return c.get();
  return nullptr;
}

// ---- 1. Frame cost

// Case 1 at its busiest: every sprite of the suspect phase sliding to and fro across the
// room, a found-item burst on each of the five items and two hint sparkles on their way (the
// seven particle effects left out without `effects`).
void busiest_moment(bool effects = true) {
  enter(casebook::case_scene(1));
  frames(30);
  static const char* const kMovers[] = {
      "suspects_backdrop",    "evidence_panel",      "criminal_card", "suspect_card",
      "criminal_match_panel", "suspect_match_panel", "scan_panel",    "magnifier",
      "match_found_stamp",    "no_match_stamp",      "arrest_button", "officer_sprite",
      "jail_sprite",          "match_type_sprite"};
  int k = 0;
  for (const char* name : kMovers) {
    engine::Node* n = child(name);
    if (!n) continue;
    const engine::Point a{120.0f + 50.0f * k, 150.0f + 25.0f * k};
    const engine::Point b{900.0f - 40.0f * k, 620.0f - 20.0f * k};
    n->set_position(a);
    n->run_action(engine::repeat_forever(
        engine::sequence_of(engine::move_to(0.4, b), engine::move_to(0.4, a))));
    ++k;
  }
  if (!effects) {
    frames(12);
    return;
  }
  engine::Layer* layer = engine::Director::get().running_layer();
  const casebook::CaseContent& row = casebook::case_content(1);
  std::vector<engine::Point> items(row.clue_points.begin(), row.clue_points.end());
  items.push_back(row.evidence_point);
  for (const engine::Point& p : items) {
    auto burst = engine::ParticleSystem::create(casebook::shared_files::kFoundParticles);
    burst->set_position(p);
    layer->add_child(std::move(burst), 5);
  }
  for (int i = 0; i < 2; ++i) {
    auto stars = engine::ParticleSystem::create(casebook::shared_files::kHintParticles);
    stars->set_position(casebook::case_points::kHintLabel);
    stars->run_action(engine::move_to(0.5, items[static_cast<std::size_t>(i)]));
    layer->add_child(std::move(stars));
  }
  frames(12);  // the effects fill up
}

// A quad as the bare loop gets it: the affine map of its unit square onto the frame (the
// transform of its node scaled by its size) and its colour.
struct QuadSource {
  float a, b, c, d, tx, ty;
  std::uint8_t r, g, b8, alpha;
};

std::vector<QuadSource> sources_of(const engine::QuadBatch& batch) {
  std::vector<QuadSource> out;
  const auto& v = batch.vertices();
  for (std::size_t i = 0; i + 3 < v.size(); i += 4)
    out.push_back({v[i + 1].x - v[i].x, v[i + 1].y - v[i].y, v[i + 2].x - v[i].x,
                   v[i + 2].y - v[i].y, v[i].x, v[i].y, v[i].r, v[i].g, v[i].b, v[i].a});
  return out;
}

// The floor, as plainly as it is written: each quad's four corners mapped and appended
// with their texture coordinates and colour to a vector whose room is reserved.
float bare_write(const std::vector<QuadSource>& in, std::vector<engine::Vertex>& out) {
  out.clear();
  for (const QuadSource& q : in) {
    const float xs[4] = {0, 1, 0, 1}, ys[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k)
      out.push_back({q.a * xs[k] + q.c * ys[k] + q.tx, q.b * xs[k] + q.d * ys[k] + q.ty, xs[k],
                     1 - ys[k], q.r, q.g, q.b8, q.alpha});
  }
  return out.empty() ? 0.0f : out.back().x;
}

// The best of many runs of 20 frames of the busiest moment: the director's steps and the
// renderer's batch timed apart, and the bare loop over the same quads.
struct FrameTimes {
  double update = 1e30, batch = 1e30, bare = 1e30;
  std::size_t quads = 0;  // over the 20 frames
};

FrameTimes time_frames(bool effects) {
  const char* reps_env = std::getenv("CASEBOOK_BENCH_REPS");
  const int kReps = reps_env ? std::atoi(reps_env) : 60;
  constexpr int kFrames = 20;
  FrameTimes best;
  std::vector<std::vector<QuadSource>> captured(kFrames);
  std::vector<engine::Vertex> out;
  volatile float sink = 0;
  auto& director = engine::Director::get();
  for (int rep = 0; rep < kReps; ++rep) {
    busiest_moment(effects);
    double update_time = 0, batch_time = 0;
    std::size_t rep_quads = 0;
    // A frame of the director, its steps and its draw timed apart.
    director.set_renderer(nullptr);
    for (int f = 0; f < kFrames; ++f) {
      auto start = Clock::now();
      casebook::frame_with_delta(kFrame);
      update_time += since(start);
      start = Clock::now();
      renderer->draw(*director.running_scene(), engine::Director::shared_view());
      batch_time += since(start);
      captured[static_cast<std::size_t>(f)] = sources_of(renderer->batch());
      rep_quads += renderer->quads();
    }
    director.set_renderer(renderer);
    std::size_t most = 0;
    for (const auto& c : captured) most = std::max(most, c.size());
    out.reserve(most * 4);
    const auto start = Clock::now();
    for (const auto& c : captured) sink = sink + bare_write(c, out);
    const double bare_time = since(start);
    best.update = std::min(best.update, update_time);
    best.batch = std::min(best.batch, batch_time);
    best.bare = std::min(best.bare, bare_time);
    best.quads = rep_quads;
  }
  return best;
}

Result frame_cost() {
  constexpr int kFrames = 20;
  const FrameTimes all = time_frames(true);
  // The same moment without its particle effects splits the cost between them and the rest.
  const FrameTimes rest = time_frames(false);
  const auto per_quad = [](double t, std::size_t quads) {
    return fixed(t / static_cast<double>(std::max<std::size_t>(quads, 1)) * 1e9, 1);
  };
  const double total = all.update + all.batch;
  const double ratio = total / all.bare;
  const double rest_total = rest.update + rest.batch;
  const std::size_t effect_quads = all.quads > rest.quads ? all.quads - rest.quads : 0;
  return {"1. Frame cost (update + batch) vs bare vertex loop", fixed(ratio, 2, "x"), "<= 2x",
          ratio <= 2.0,
          per_quad(total, all.quads) + " ns a quad (update " + per_quad(all.update, all.quads) +
              ", batch " + per_quad(all.batch, all.quads) + ") against " +
              per_quad(all.bare, all.quads) + " ns, " + std::to_string(all.quads / kFrames) +
              " quads a frame, case 1 busiest\n    of which the seven particle effects " +
              per_quad(total - rest_total, effect_quads) + " ns a quad for their " +
              std::to_string(effect_quads / kFrames) + ", the rest (" +
              std::to_string(rest.quads / kFrames) + " quads, their sprites' steps and the tree) " +
              per_quad(rest_total, rest.quads) + " ns a quad"};
}

// ---- 2 and 3. Quads and draw calls

struct Screen {
  const char* name;
  std::function<void()> reach;
};

std::vector<Screen> screens() {
  return {
      {"title",
       [] {
         enter(casebook::HelloWorld::scene());
         frames(120);
       }},
      {"case select",
       [] {
         enter(casebook::level_screen::scene());
         frames(120);
       }},
      {"case 1",
       [] {
         enter(casebook::case_scene(1));
         frames(120);
       }},
      {"case 1 busiest", [] { busiest_moment(); }},
  };
}

// The axis-aligned box of the quad whose four vertices start at `i`: x0, y0, x1, y1.
template <class Vertices>
std::array<float, 4> quad_box(const Vertices& v, std::size_t i) {
  std::array<float, 4> box{v[i].x, v[i].y, v[i].x, v[i].y};
  for (std::size_t j = i + 1; j < i + 4; ++j) {
    box[0] = std::min(box[0], v[j].x);
    box[1] = std::min(box[1], v[j].y);
    box[2] = std::max(box[2], v[j].x);
    box[3] = std::max(box[3], v[j].y);
  }
  return box;
}

// Quads of the batch whose box overlaps the frame with some area.
std::size_t quads_on_screen(const engine::QuadBatch& batch) {
  std::size_t on = 0;
  const auto& v = batch.vertices();
  for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
    const auto [x0, y0, x1, y1] = quad_box(v, i);
    if (x1 > 0 && x0 < kWidth && y1 > 0 && y0 < kHeight && x1 > x0 && y1 > y0) ++on;
  }
  return on;
}

// Runs of equal texture and blend along the batch's quads.
std::size_t texture_runs(const engine::QuadBatch& batch) {
  std::size_t runs = 0;
  const engine::BatchKey* last = nullptr;
  for (const engine::DrawRun& r : batch.runs()) {
    if (r.quads == 0) continue;
    if (!last || !(*last == r.key)) ++runs;
    last = &r.key;
  }
  return runs;
}

std::vector<Result> quads_and_calls() {
  double worst_quads = 1, worst_calls = 1;
  std::string quad_detail, call_detail;
  for (const Screen& s : screens()) {
    s.reach();
    engine::Scene& scene = *engine::Director::get().running_scene();
    const engine::View& view = engine::Director::shared_view();
    // Quads hidden under an opaque sprite are measured apart (ratio 9).
    renderer->set_occlusion(false);
    renderer->set_culling(false);
    renderer->draw(scene, view);
    const std::size_t on = quads_on_screen(renderer->batch());
    renderer->set_culling(true);
    renderer->draw(scene, view);
    renderer->set_occlusion(true);
    const std::size_t calls = renderer->draw_calls();
    const std::size_t submitted = renderer->quads();
    const std::size_t runs = texture_runs(renderer->batch());
    const double q = on ? static_cast<double>(submitted) / static_cast<double>(on) : 0;
    const double c = runs ? static_cast<double>(calls) / static_cast<double>(runs) : 0;
    if (std::abs(q - 1.0) > std::abs(worst_quads - 1.0)) worst_quads = q;
    if (std::abs(c - 1.0) > std::abs(worst_calls - 1.0)) worst_calls = c;
    if (!quad_detail.empty()) quad_detail += ", ";
    quad_detail += std::string(s.name) + " " + std::to_string(submitted) + "/" + std::to_string(on);
    if (!call_detail.empty()) call_detail += ", ";
    call_detail += std::string(s.name) + " " + std::to_string(calls) + "/" + std::to_string(runs);
  }
  return {{"2. Quads submitted vs quads on screen (worst)", fixed(worst_quads, 2), "1.0",
           std::abs(worst_quads - 1.0) < 1e-9, quad_detail},
          {"3. Draw calls vs texture runs (worst)", fixed(worst_calls, 2), "1.0",
           std::abs(worst_calls - 1.0) < 1e-9, call_detail}};
}

// ---- 4 and 5. Case set-up

// The plain decode the set-up is held against: each image read and decoded into the
// decoder's own buffer, one after another, and kept as the set-up keeps them (freed after
// the clock stops).
double serial_decode(const std::vector<std::string>& files) {
  std::vector<engine::PixelBuffer> images(files.size());
  const auto start = Clock::now();
  for (std::size_t i = 0; i < files.size(); ++i) {
    int w = 0, h = 0;
    engine::decode_image(engine::asset_path(files[i]), w, h, &images[i]);
  }
  return since(start);
}

// Runs an empty scene and lets the cache go of every image: the state a cold set-up and the
// plain decode both start from.
void nothing_cached() {
  enter(std::make_unique<engine::Scene>());
  engine::TextureCache::get().release_unused();
}

// The files of the images the last frame drew.
std::vector<std::string> drawn_files() {
  std::vector<std::string> files;
  for (const engine::RecordingRenderer::Draw& d : renderer->draws()) {
    const engine::RecordingRenderer::Image& i = renderer->image(d.image);
    if (!i.label && std::find(files.begin(), files.end(), i.name) == files.end())
      files.push_back(i.name);
  }
  return files;
}

// A case opened: its set-up and its first frame, which decodes what it draws. The slice of
// every frame that decodes ahead is left out: it has a fixed length of its own.
std::vector<Result> case_setup() {
  constexpr int kRounds = 2;
  auto& cache = engine::TextureCache::get();
  const double slice = cache.decode_budget();
  cache.set_decode_budget(0);
  std::vector<double> cold(casebook::kCaseCount + 1, 1e30), warm = cold, decode = cold;
  for (int round = 0; round < kRounds; ++round) {
    for (int n = 1; n <= casebook::kCaseCount; ++n) {
      nothing_cached();
      auto start = Clock::now();
      enter(casebook::case_scene(n));
      const double c = since(start);
      const std::vector<std::string> files = drawn_files();
      enter(casebook::level_screen::scene());
      frames(2);
      start = Clock::now();
      enter(casebook::case_scene(n));
      const double w = since(start);
      nothing_cached();
      const double d = serial_decode(files);
      const auto i = static_cast<std::size_t>(n);
      cold[i] = std::min(cold[i], c);
      warm[i] = std::min(warm[i], w);
      decode[i] = std::min(decode[i], d);
    }
  }
  cache.set_decode_budget(slice);
  double cold_sum = 0, warm_sum = 0, decode_sum = 0;
  for (int n = 1; n <= casebook::kCaseCount; ++n) {
    const auto i = static_cast<std::size_t>(n);
    cold_sum += cold[i];
    warm_sum += warm[i];
    decode_sum += decode[i];
  }
  const double r4 = cold_sum / decode_sum, r5 = warm_sum / cold_sum;
  const std::string cases = " over the " + std::to_string(casebook::kCaseCount) + " cases";
  return {{"4. Case opened cold vs serial decode of what it draws", fixed(r4, 2, "x"), "<= 1.1x",
           r4 <= 1.1,
           fixed(cold_sum * 1e3, 0) + " ms against " + fixed(decode_sum * 1e3, 0) + " ms" + cases +
               " (set-up and first frame)"},
          {"5. Case opened warm (through case select) vs cold", fixed(r5 * 100, 1, "%"), "<= 5%",
           r5 <= 0.05,
           fixed(warm_sum * 1e3, 1) + " ms against " + fixed(cold_sum * 1e3, 0) + " ms" + cases}};
}

// ---- 6. Peak memory

// A sim script: from the title into case n, its five items found, the suspect phase's first
// taps, then back to the title.
std::string play_case(int n) {
  const casebook::CaseContent& row = casebook::case_content(n);
  std::string s;
  auto line = [&s](const std::string& l) { s += l + "\n"; };
  auto tap = [&](engine::Point p) {
    line("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
  };
  if (n > 1) line("flag " + std::to_string(n - 1) + " 2");
  line("tap 696 323");
  line("wait 0.1");
  for (int page = 1; page < n; ++page) line("tap 950 384");
  line("tap 512 384");
  line("wait 1");
  std::vector<engine::Point> items(row.clue_points.begin(), row.clue_points.end());
  items.push_back(row.evidence_point);
  tap(casebook::case_points::kHintButton);
  for (const engine::Point& p : items) {
    tap(p);
    line("wait 1.2");
  }
  line("wait 5");
  tap(casebook::case_points::kCentre);
  line("wait 2");
  tap(casebook::case_points::kLeftCard);
  line("wait 4");
  tap(casebook::case_points::kArrest);
  line("wait 4");
  line("back");
  line("wait 0.1");
  line("back");
  line("wait 0.1");
  return s;
}

// Peak resident memory in KiB of the sim running the script; 0 when it could not run.
long sim_peak_kib(const std::string& script) {
  char path[] = "/tmp/casebook-bench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  {
    std::ofstream out(path);
    out << script;
  }
  close(fd);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
    execl(CASEBOOK_SIM_PATH, CASEBOOK_SIM_PATH, path, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  const bool ran = pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) &&
                   WEXITSTATUS(status) == 0;
  unlink(path);
  return ran ? usage.ru_maxrss : 0;
}

Result peak_memory() {
  long largest = 0;
  int largest_case = 0;
  for (int n = 1; n <= casebook::kCaseCount; ++n) {
    const long kib = sim_peak_kib(play_case(n));
    if (kib > largest) {
      largest = kib;
      largest_case = n;
    }
  }
  std::string all, detail;
  long ten = 0;
  for (int n = 1; n <= casebook::kCaseCount; ++n) {
    all += play_case(n);
    if (n == 10) ten = sim_peak_kib(all);
  }
  const long twenty = sim_peak_kib(all);
  if (largest == 0 || twenty == 0)
    return {"6. Peak RSS, twenty cases vs largest single case", "n/a", "<= 1.3x", false,
            "the sim did not run"};
  const double r = static_cast<double>(twenty) / static_cast<double>(largest);
  return {"6. Peak RSS, twenty cases vs largest single case", fixed(r, 2, "x"), "<= 1.3x", r <= 1.3,
          fixed(twenty / 1024.0, 1) + " MiB against " + fixed(largest / 1024.0, 1) + " MiB (case " +
              std::to_string(largest_case) + "); after ten cases " + fixed(ten / 1024.0, 1) +
              " MiB"};
}

// ---- 7. Sim speed

Result sim_speed() {
  auto& director = engine::Director::get();
  director.set_renderer(nullptr);  // headless, as the sim runs
  const int kRuns =
      std::getenv("CASEBOOK_BENCH_REPS") ? std::atoi(std::getenv("CASEBOOK_BENCH_REPS")) : 5;
  constexpr int kFrames = 6000;
  std::vector<double> rates;
  for (int run = 0; run < kRuns; ++run) {
    enter(casebook::case_scene(1));
    frames(1);
    const auto start = Clock::now();
    frames(kFrames);
    rates.push_back(kFrames * kFrame / since(start));
  }
  director.set_renderer(renderer);
  std::sort(rates.begin(), rates.end());
  const double median = rates[rates.size() / 2];
  return {"7. Sim speed, game s per wall s (case 1)", fixed(median, 0), ">= 100000",
          median >= 100000,
          "median of " + std::to_string(kRuns) + " runs of " + fixed(kFrames * kFrame, 0) +
              " game s, from " + fixed(rates.front(), 0) + " to " + fixed(rates.back(), 0)};
}

// ---- 8, 9 and 10. The tap that opens a case, overdraw and texture bytes per screen

// A touch at a design point (y up), as a host delivers it in frame pixels.
void tap(engine::Point p) {
  const int id = 0;
  const float x = p.x, y = kHeight - p.y;
  casebook::touches_began(1, &id, &x, &y);
  casebook::touches_ended(1, &id, &x, &y);
}

void wait(double seconds) {
  frames(static_cast<int>(std::lround(seconds / kFrame)));
}

// The case select screen of a game just started, nothing cached.
void fresh_case_select() {
  nothing_cached();
  enter(casebook::level_screen::scene());
  frames(2);
}

// From the case's search phase: its five items found, then its evidence card tapped.
void find_items_and_open_evidence(int n) {
  const casebook::CaseContent& row = casebook::case_content(n);
  wait(1);
  for (const engine::Point& p : row.clue_points) {
    tap(p);
    wait(1.2);
  }
  tap(row.evidence_point);
  wait(5);
  tap(casebook::case_points::kCentre);
  wait(2);
}

double median_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Result case_tap() {
  constexpr int kRuns = 7;
  auto& cache = engine::TextureCache::get();
  std::vector<double> deferred, all_first;
  std::size_t first_decodes = 0, pictures = 0;
  for (int run = 0; run < 2 * kRuns; ++run) {
    const bool all = run % 2 == 1;
    fresh_case_select();
    const std::size_t decodes = cache.decode_count();
    const auto start = Clock::now();
    tap(casebook::case_points::kCentre);  // case 1's card
    // For comparison, every picture of the scene decoded before its first frame.
    if (all) cache.decode_ahead(1e9);
    casebook::frame_with_delta(kFrame);
    const double t = since(start);
    if (all) {
      all_first.push_back(t);
    } else {
      deferred.push_back(t);
      first_decodes = cache.decode_count() - decodes;
      pictures = cache.files_in_use().size();
    }
  }
  // Warm: case 1 seen, back to case select a while, then its card tapped again.
  std::vector<double> warm;
  std::size_t warm_decodes = 0;
  for (int run = 0; run < kRuns; ++run) {
    fresh_case_select();
    tap(casebook::case_points::kCentre);
    wait(2);
    enter(casebook::level_screen::scene());
    wait(2);
    const std::size_t decodes = cache.decode_count();
    const auto start = Clock::now();
    tap(casebook::case_points::kCentre);
    casebook::frame_with_delta(kFrame);
    warm.push_back(since(start));
    warm_decodes = cache.decode_count() - decodes;
  }
  const double d = median_of(deferred);
  return {"8. Cold case tap to its first frame (ms)", fixed(d * 1e3, 1), "<= 30", d <= 0.030,
          "median of " + std::to_string(kRuns) + " taps on case 1's card with nothing cached; " +
              std::to_string(first_decodes) + " decodes by its first frame, of " +
              std::to_string(pictures) + " pictures in use; with every one decoded first " +
              fixed(median_of(all_first) * 1e3, 1) + " ms\n    warm, case 1 tapped again after " +
              "a visit and back to case select: " + fixed(median_of(warm) * 1e3, 1) + " ms, " +
              std::to_string(warm_decodes) + " decodes by its first frame"};
}

// The screens whose overdraw and texture bytes are measured, reached in one play.
struct Visit {
  std::string name;
  double overdraw = 0, overdraw_unhidden = 0;
  std::size_t held = 0, drawn = 0;
  std::size_t waiting = 0;  // of `held`, decoded pixels not put up yet
};

// The frame area the last batch's quads cover (their boxes cut to the frame), over the
// frame's area.
double overdraw_of(const engine::QuadBatch& batch) {
  double area = 0;
  const auto& v = batch.vertices();
  for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
    const auto [x0, y0, x1, y1] = quad_box(v, i);
    const double w = std::min(x1, kWidth) - std::max(x0, 0.0f);
    const double h = std::min(y1, kHeight) - std::max(y0, 0.0f);
    if (w > 0 && h > 0) area += w * h;
  }
  return area / (kWidth * kHeight);
}

Visit visit(const std::string& name) {
  Visit v{name};
  engine::Scene& scene = *engine::Director::get().running_scene();
  const engine::View& view = engine::Director::shared_view();
  // The bytes as the game's own frame leaves them, before a frame with every quad drawn.
  renderer->draw(scene, view);
  v.overdraw = overdraw_of(renderer->batch());
  // Memory is memory: pixels decoded and waiting to go up count as the renderer's do.
  v.waiting = engine::TextureCache::get().pixel_bytes();
  v.held = renderer->bytes_held() + v.waiting;
  v.drawn = renderer->bytes_drawn();
  renderer->set_occlusion(false);
  renderer->draw(scene, view);
  v.overdraw_unhidden = overdraw_of(renderer->batch());
  renderer->set_occlusion(true);
  return v;
}

std::vector<Visit> tour() {
  std::vector<Visit> seen;
  nothing_cached();
  enter(casebook::HelloWorld::scene());
  wait(2);
  seen.push_back(visit("title"));
  enter(casebook::level_screen::scene());
  wait(2);
  seen.push_back(visit("case select"));
  enter(casebook::case_scene(1));
  wait(2);
  seen.push_back(visit("case 1 search"));
  find_items_and_open_evidence(1);
  seen.push_back(visit("case 1 suspects"));
  enter(casebook::case_scene(15));
  find_items_and_open_evidence(15);
  seen.push_back(visit("case 15 jigsaw"));
  // Every case entered and left, then case select again.
  Visit peak{"peak in a case"};
  for (int n = 1; n <= casebook::kCaseCount; ++n) {
    enter(casebook::level_screen::scene());
    wait(0.5);
    enter(casebook::case_scene(n));
    wait(2);
    Visit v = visit("case " + std::to_string(n));
    if (v.held > peak.held) peak = v;
    find_items_and_open_evidence(n);
    v = visit("case " + std::to_string(n) + " suspects");
    if (v.held > peak.held) peak = v;
  }
  enter(casebook::level_screen::scene());
  wait(2);
  seen.push_back(visit("case select after 20 cases"));
  peak.name = "peak in a case (" + peak.name + ")";
  seen.push_back(peak);
  return seen;
}

std::vector<Result> overdraw_and_bytes() {
  const std::vector<Visit> seen = tour();
  double worst_overdraw = 0, worst_bytes = 0;
  std::string overdraw_detail, bytes_detail;
  for (const Visit& v : seen) {
    const double bytes = v.drawn ? static_cast<double>(v.held) / static_cast<double>(v.drawn) : 0;
    if (v.name == "case 1 suspects" || v.name == "case 15 jigsaw")
      worst_overdraw = std::max(worst_overdraw, v.overdraw);
    worst_bytes = std::max(worst_bytes, bytes);
    overdraw_detail += "\n      " + v.name + " " + fixed(v.overdraw, 2) + " (every quad drawn " +
                       fixed(v.overdraw_unhidden, 2) + ")";
    bytes_detail += "\n      " + v.name + " " + fixed(bytes, 2) + "x (" +
                    fixed(static_cast<double>(v.held) / (1 << 20), 1) + " MiB held, of which " +
                    fixed(static_cast<double>(v.waiting) / (1 << 20), 1) +
                    " MiB decoded, not up; " + fixed(static_cast<double>(v.drawn) / (1 << 20), 1) +
                    " MiB drawn)";
  }
  return {{"9. Overdraw, suspect phase and jigsaw board (worst)", fixed(worst_overdraw, 2),
           "<= 1.3", worst_overdraw <= 1.3,
           "frame area the drawn quads' boxes cover, over the frame's:" + overdraw_detail},
          {"10. Texture bytes held vs drawn (worst screen)", fixed(worst_bytes, 2, "x"), "<= 2x",
           worst_bytes <= 2.0,
           "the renderer's images and the pixels decoded for it against the frame's images:" +
               bytes_detail}};
}

}  // namespace

// Usage: casebook-bench [N...] measures the ratios numbered N (all of them by default).
int main(int argc, char** argv) {
  constexpr int kRatios = 10;
  std::vector<bool> wanted(kRatios + 1, argc <= 1);
  for (int i = 1; i < argc; ++i) {
    const int n = std::atoi(argv[i]);
    if (n < 1 || n > kRatios) {
      std::fprintf(stderr, "usage: casebook-bench [1..10 ...]\n");
      return 2;
    }
    wanted[static_cast<std::size_t>(n)] = true;
  }
  start_game();
  engine::set_log_sink([](std::string_view) {});  // the touches' log lines
  std::vector<Result> results;
  if (wanted[1]) {
    std::fprintf(stderr, "measuring frame cost...\n");
    results.push_back(frame_cost());
  }
  if (wanted[2] || wanted[3]) {
    std::fprintf(stderr, "measuring quads and draw calls...\n");
    for (Result& r : quads_and_calls()) results.push_back(std::move(r));
  }
  if (wanted[4] || wanted[5]) {
    std::fprintf(stderr, "measuring case set-up...\n");
    for (Result& r : case_setup()) results.push_back(std::move(r));
  }
  if (wanted[6]) {
    std::fprintf(stderr, "measuring peak memory through the sim...\n");
    results.push_back(peak_memory());
  }
  if (wanted[7]) {
    std::fprintf(stderr, "measuring sim speed...\n");
    results.push_back(sim_speed());
  }
  if (wanted[8]) {
    std::fprintf(stderr, "measuring the cold case tap...\n");
    results.push_back(case_tap());
  }
  if (wanted[9] || wanted[10]) {
    std::fprintf(stderr, "measuring overdraw and texture bytes...\n");
    for (Result& r : overdraw_and_bytes()) results.push_back(std::move(r));
  }

  std::printf("%-52s %10s %10s  %s\n", "Ratio", "Measured", "Goal", "Met");
  bool all = true;
  for (const Result& r : results) {
    std::printf("%-52s %10s %10s  %s\n", r.name.c_str(), r.measured.c_str(), r.goal.c_str(),
                r.met ? "yes" : "NO");
    std::printf("    %s\n", r.detail.c_str());
    all = all && r.met;
  }
  std::printf("%s\n", all ? "Every goal is met." : "Some goals are not met.");
  return 0;
}
