// Start-up and the application's lifecycle: music, pause and resume, new GL surfaces.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/entry.h"
#include "cases/case_content.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/notifications.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "menus/hello_world.h"
#include "tests/support/sim_runner.h"

namespace {

using simtest::node;
using simtest::run_sim;

TEST(Startup, StartsTheLoopingMusicAtVolume06AndShowsTheTitle) {
  auto run = run_sim("dump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  const auto& d = run.dumps.at(0);
  const auto music = simtest::events_of(d, "music");
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[0]["op"], "play");
  EXPECT_EQ(music[0]["file"], "criminalmusic.mp3");
  EXPECT_EQ(music[0]["loop"], true);
  EXPECT_EQ(music[1]["op"], "volume");
  EXPECT_EQ(music[1]["volume"], 0.6);
  const auto scenes = simtest::events_of(d, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "HelloWorld");
  EXPECT_EQ(d["running"], true);
  EXPECT_EQ(d["flags"], nlohmann::json(std::vector<int>(casebook::kCaseCount, 1)));
}

TEST(Lifecycle, PauseStopsTimeAndSoundResumeBringsThemBack) {
  // The four dumps are taken after one second of play, at the pause, after five seconds in the
  // background and half a second after the resume.
  auto run = run_sim("wait 1\ndump\npause\ndump\nwait 5\ndump\nresume\nwait 0.5\ndump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  const auto& paused = run.dumps.at(1);
  EXPECT_EQ(paused["running"], false);
  // A dump lists what happened since the dump before it, so the play and volume events of the
  // start-up are not repeated here.
  ASSERT_EQ(simtest::events_of(paused, "music").size(), 1u);
  EXPECT_EQ(simtest::events_of(paused, "music")[0]["op"], "pause");
  ASSERT_EQ(simtest::events_of(paused, "effects").size(), 1u);
  EXPECT_EQ(simtest::events_of(paused, "effects")[0]["op"], "pause_all");

  const auto& still = run.dumps.at(2);
  EXPECT_EQ(still["time"], paused["time"]) << "no game time passes in the background";
  EXPECT_EQ(still["frame"], paused["frame"]);
  EXPECT_EQ(node(still, "play_button")["rotation"], node(paused, "play_button")["rotation"]);

  const auto& resumed = run.dumps.at(3);
  EXPECT_EQ(resumed["running"], true);
  EXPECT_EQ(simtest::events_of(resumed, "music")[0]["op"], "resume");
  EXPECT_EQ(simtest::events_of(resumed, "effects")[0]["op"], "resume_all");
  // The first frame after the resume has no delta: 29 of the 30 frames advance the turn.
  const double turned = node(resumed, "play_button")["rotation"].get<double>() -
                        node(paused, "play_button")["rotation"].get<double>();
  // 323 degrees in 1.5 seconds, over 29 frames of 1/60 second, is about 104.08 degrees; a
  // thirtieth frame would make it about 107.67, far outside the tolerance.
  EXPECT_NEAR(turned, 323.0 / 1.5 * 29 / 60, 0.01);
}

TEST(Lifecycle, ANewSurfaceKeepsTheSceneAndRestartsNoMusic) {
  // No wait stands between the first two dumps, so a difference between their nodes could only
  // come from the new surface.
  auto run = run_sim("wait 1\ndump\nsurface 800 600\ndump\ntap 696 323\nwait 0.1\ndump\n");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  const auto& before = run.dumps.at(0);
  const auto& after = run.dumps.at(1);
  EXPECT_EQ(after["scene"], "HelloWorld");
  EXPECT_TRUE(simtest::events_of(after, "music").empty());
  EXPECT_TRUE(simtest::events_of(after, "scene").empty());
  EXPECT_EQ(after["nodes"], before["nodes"]) << "state untouched";
  // Touches still land on the design point on the new, smaller frame.
  EXPECT_EQ(simtest::effects(run.dumps.at(2)), (std::vector<std::string>{"success.mp3"}));
  EXPECT_EQ(run.dumps.at(2)["scene"], "level_screen");
}

TEST(Lifecycle, AWideSurfaceStillMapsTheWholeDesignSpace) {
  // A wide frame, a small one of the design's own 4:3 shape and a tall one. The taps are given in
  // design points, so the same three points must be logged at each size.
  for (const char* size : {"--size 1280 720", "--size 640 480", "--size 768 1024"}) {
    auto run = run_sim("tap 1024 768\ntap 0 0\ntap 696 323\ndump\n", size);
    ASSERT_EQ(run.status, 0) << run.stderr_text;
    const auto& d = run.dumps.at(0);
    const auto lines = simtest::logs(d);
    const float expected[3][2] = {{1024, 768}, {0, 0}, {696, 323}};
    ASSERT_EQ(lines.size(), 3u) << size;
    for (int i = 0; i < 3; ++i) {
      float x = -1, y = -1;
      ASSERT_EQ(std::sscanf(lines[i].c_str(), "x=%f,y=%f", &x, &y), 2) << lines[i];
      EXPECT_NEAR(x, expected[i][0], 1e-3) << size;
      EXPECT_NEAR(y, expected[i][1], 1e-3) << size;
    }
    EXPECT_EQ(simtest::effects(d), (std::vector<std::string>{"success.mp3"})) << size;
  }
}

TEST(Startup, ASecondSurfaceCreatesNoSecondApplication) {
  // Here the application runs inside the test process, not through the sim. The first call makes
  // sure that an application exists. The second must keep that application and its scene, take the
  // new frame size and leave the design size at 1024 x 768.
  casebook::surface_created(1024, 768);
  auto* app = engine::Application::instance();
  ASSERT_NE(app, nullptr);
  engine::Scene* scene = engine::Director::get().running_scene();
  casebook::surface_created(1280, 720);
  EXPECT_EQ(engine::Application::instance(), app);
  EXPECT_EQ(engine::Director::get().running_scene(), scene);
  EXPECT_EQ(engine::Director::shared_view().frame_size(), (engine::Size{1280, 720}));
  EXPECT_EQ(engine::Director::get().win_size(), (engine::Size{1024, 768}));
}

// A renderer that only notes the recovery steps asked of it.
struct StepRecorder final : engine::Renderer {
  // Keeps a reference to the caller's list, so that the renderer's steps and the observer's note
  // land in one list in the order they happen. The list must outlive the recorder.
  explicit StepRecorder(std::vector<std::string>& steps) : steps_(steps) {}
  void draw(engine::Scene&, const engine::View&) override {}
  void invalidate_state_cache() override { steps_.push_back("invalidate state cache"); }
  void reload_default_shaders() override { steps_.push_back("reload shaders"); }
  void reinit_primitives() override { steps_.push_back("reinit primitives"); }
  void apply_default_gl_values() override { steps_.push_back("default gl values"); }
  std::vector<std::string>& steps_;
};

TEST(Startup, ANewSurfaceRestoresTheGlResourcesInOrder) {
  // Done before the recorder goes in, so that the list holds just the steps of the second call.
  casebook::surface_created(1024, 768);
  std::vector<std::string> steps;
  StepRecorder renderer(steps);
  engine::Director::get().set_renderer(&renderer);
  // The cache is shared by the whole process and may have reloaded before, so the test looks for
  // one more than this count.
  const std::size_t reloads = engine::TextureCache::get().reload_count();
  auto& center = engine::NotificationCenter::get();
  // The address of `steps` serves as the key for removing the observer. The lambda refers to
  // locals of this test, so it has to be removed before they go out of scope.
  center.add_observer(&steps, std::string(engine::kEventComeToForeground), [&] {
    const bool reloaded = engine::TextureCache::get().reload_count() == reloads + 1;
    steps.push_back(reloaded ? "notified after the texture reload" : "notified too early");
  });
  casebook::surface_created(800, 600);
  center.remove_observer(&steps);
  // The recorder is a local too, so the director must not be left pointing at it.
  engine::Director::get().set_renderer(nullptr);
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "invalidate state cache", "reload shaders", "reinit primitives",
                       "notified after the texture reload", "default gl values"}));
}

TEST(TitleTouch, OneTouchOfASetDecides) {
  casebook::surface_created(1024, 768);
  auto* title = dynamic_cast<casebook::HelloWorld*>(engine::Director::get().running_layer());
  ASSERT_NE(title, nullptr);
  // Two fingers: the first one is taken, the other is ignored.
  const int ids[2] = {0, 1};
  const float xs[2] = {10, 696};
  // Input y runs down from the top, design y up from the bottom: the first finger lands at 768 -
  // 10 = 758, and the second, given as 768 - 323 = 445, on the Play button at (696, 323). The
  // surface has the design size, so no scaling comes in.
  const float ys[2] = {10, 768 - 323};
  casebook::touches_began(2, ids, xs, ys);
  EXPECT_EQ(title->touch_point, (engine::Point{10, 758}));
  // A frame runs first, so that a scene change asked for by the touch could take effect before the
  // layers are compared.
  casebook::frame_with_delta(1.0 / 60);
  EXPECT_EQ(engine::Director::get().running_layer(), title) << "the Play button was not judged";
}

}  // namespace
