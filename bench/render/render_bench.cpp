// Frame time and draw calls of the game's screens drawn by the GL ES 2 renderer into an
// offscreen 1024 x 768 surface, with the default asset pack. A frame is one step of the
// director plus the draw, finished on the GL side.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "app/entry.h"
#include "cases/case_scenes.h"
#include "engine/backends/gles2/gles2_renderer.h"
#include "engine/backends/gles2/offscreen_context.h"
#include "engine/director.h"
#include "menus/hello_world.h"

// Every allocation of the process is counted, so a benchmark can report those of a frame.
// (The replaced operators pair malloc with free, which GCC cannot see through.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::size_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

struct Gl {
  std::unique_ptr<engine::OffscreenContext> context;
  std::unique_ptr<engine::Gles2Renderer> renderer;
  std::string error;
};

// The context and the started game, made once for every benchmark.
Gl& gl() {
  static Gl g = [] {
    Gl made;
    made.context = engine::OffscreenContext::create(1024, 768, made.error);
    if (!made.context) return made;
    made.renderer = std::make_unique<engine::Gles2Renderer>();
    engine::Director::get().set_renderer(made.renderer.get());
    casebook::surface_created(1024, 768);
    return made;
  }();
  return g;
}

// Runs frames of the scene that make() builds and reports its draw calls and quads.
void frames_of(benchmark::State& state,
               const std::function<std::unique_ptr<engine::Scene>()>& make) {
  Gl& g = gl();
  if (!g.renderer) {
    state.SkipWithError(("no offscreen GL ES 2 context: " + g.error).c_str());
    return;
  }
  engine::Director::get().replace_scene(make());
  casebook::frame_with_delta(1.0 / 60);  // swaps the scene in and uploads its images
  for (auto _ : state) {
    casebook::frame_with_delta(1.0 / 60);
    glFinish();
  }
  state.counters["draw_calls"] = static_cast<double>(g.renderer->draw_calls());
  state.counters["quads"] = static_cast<double>(g.renderer->quads());
}

void BM_TitleScreenFrame(benchmark::State& state) {
  frames_of(state, [] { return casebook::HelloWorld::scene(); });
}
BENCHMARK(BM_TitleScreenFrame)->Unit(benchmark::kMillisecond);

// The renderer alone, without the director's step: its time and its allocations per frame
// (none once the images are uploaded).
void BM_TitleScreenDrawOnly(benchmark::State& state) {
  Gl& g = gl();
  if (!g.renderer) {
    state.SkipWithError(("no offscreen GL ES 2 context: " + g.error).c_str());
    return;
  }
  auto& director = engine::Director::get();
  director.replace_scene(casebook::HelloWorld::scene());
  casebook::frame_with_delta(1.0 / 60);
  engine::Scene& scene = *director.running_scene();
  const std::size_t before = allocations.load();
  for (auto _ : state) {
    g.renderer->draw(scene, engine::Director::shared_view());
    glFinish();
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(g.renderer->draw_calls());
}
BENCHMARK(BM_TitleScreenDrawOnly)->Unit(benchmark::kMillisecond);

// Taps the centre of the running layer's child of that name (design space = frame here).
void tap_node(const char* name) {
  for (const auto& child : engine::Director::get().running_layer()->children()) {
    if (child->name() != name) continue;
    const int id = 0;
    const float x = child->position().x, y = 768 - child->position().y;
    casebook::touches_began(1, &id, &x, &y);
    casebook::touches_ended(1, &id, &x, &y);
    return;
  }
}

// Case 1 with its particle effects alive (a found item's burst and a hint's stars): the
// renderer's time, draw calls and allocations for a frame of that tree.
void BM_CaseSceneWithEffectsDrawOnly(benchmark::State& state) {
  Gl& g = gl();
  if (!g.renderer) {
    state.SkipWithError(("no offscreen GL ES 2 context: " + g.error).c_str());
    return;
  }
  auto& director = engine::Director::get();
  director.replace_scene(casebook::case_scene(1));
  for (int i = 0; i < 60; ++i) casebook::frame_with_delta(1.0 / 60);
  tap_node("clue_sprite_1");
  tap_node("hint_button");
  for (int i = 0; i < 15; ++i) casebook::frame_with_delta(1.0 / 60);
  engine::Scene& scene = *director.running_scene();
  g.renderer->draw(scene, engine::Director::shared_view());  // uploads any new text
  const std::size_t before = allocations.load();
  for (auto _ : state) {
    g.renderer->draw(scene, engine::Director::shared_view());
    glFinish();
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(g.renderer->draw_calls());
  state.counters["quads"] = static_cast<double>(g.renderer->quads());
}
BENCHMARK(BM_CaseSceneWithEffectsDrawOnly)->Unit(benchmark::kMillisecond);

void BM_CaseSceneFrame(benchmark::State& state) {
  const int number = static_cast<int>(state.range(0));
  frames_of(state, [number] { return casebook::case_scene(number); });
}
BENCHMARK(BM_CaseSceneFrame)->Arg(1)->Arg(9)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
