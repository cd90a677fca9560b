// casebook on a web page: the canvas's WebGL 1 context drawn by the GL ES 2 renderer, html5
// input, Web Audio, and the library's entry points called the way the other hosts call them.
// The page shows the progress bar and the messages this host asks for, and fetches the pack in
// bundles: an input waits until the screens it can lead to have theirs. page.h lists what the
// page and this host ask of each other.
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/entry.h"
#include "app/progress.h"
#include "engine/application.h"
#include "engine/asset_root.h"
#include "engine/audio.h"
#include "engine/backends/gles2/gles2_renderer.h"
#include "engine/backends/web/web_audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/picture_headers.h"
#include "engine/render/draw_list.h"
#include "engine/texture_cache.h"
#include "hosts/common/event_log.h"
#include "hosts/common/frame_loop.h"
#include "hosts/common/letterbox_bars.h"
#include "hosts/common/session_recorder.h"
#include "hosts/common/state_json.h"
#include "hosts/web/input_map.h"
#include "hosts/web/page.h"

namespace {

constexpr const char* kCanvas = "#canvas";
// The longest the first frame waits for the pictures the worker decodes, and the longest a
// later frame waits for the big ones an input's new screen asked for and draws.
constexpr double kFirstFrameWaitMs = 1000;
constexpr double kScreenWaitMs = 300;
// Pictures of this many pixels or more take long to decode here (a full-screen backdrop).
constexpr long kBigPicturePixels = 256 * 1024;
using Kind = web::HostCommand::Kind;

struct Host {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::unique_ptr<engine::Gles2Renderer> renderer;
  web::InputMap input;
  hostcommon::Letterbox box;
  hostcommon::TouchGate gate;
  hosts::EventLog events;
  hosts::SessionRecorder recorder;
  int width = 0, height = 0;  // the drawing buffer, in pixels
  bool portrait = false;      // a touch screen held upright where the picture would be small
  double left = 0, top = 0;   // the canvas on the page, CSS pixels
  double last_time_ms = -1;
  bool started = false;  // the start-up's last step has run
  bool first_frame = true;
  bool held = false;  // frames run only when asked (tests): the loop draws only
  bool context_lost = false;
  // Pictures the page's decoder worker has, by request id, and the next id.
  struct Decoding {
    std::weak_ptr<engine::Texture> texture;
    std::uint64_t frame;  // frames run when it was asked for
  };
  std::unordered_map<int, Decoding> decoding;
  int next_decode = 1;
  std::uint64_t frames_run = 0;
  double waiting_since_ms = -1;  // when a frame began to wait for pictures
  // Time spent in the game's frames (step and draw), for the page's frame statistics.
  double frame_ms_total = 0, frame_ms_max = 0;
  long frames_timed = 0;

  // Sizes the drawing buffer to the canvas's CSS size times the device pixel ratio, and
  // places the picture in it.
  void update_sizes() {
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
    left = canvas_left();
    top = canvas_top();
    input.set_sizes(css_w, css_h, w, h);
    // Upright, the 4:3 picture fills the width (3/4 w by w): a phone is asked to turn when that
    // covers less than half its screen (h over 1.5 w); an upright tablet plays between bars.
    portrait = touch_screen() && css_h > 1.5 * css_w;
    box.fit(w, h);
    if (renderer) renderer->set_frame_origin(box.picture().x, box.gl_y());
    if (w == width && h == height) return;
    width = w;
    height = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
  }

  // The game's surface: the picture, not the whole canvas.
  int surface_w() const { return box.picture().w; }
  int surface_h() const { return box.picture().h; }

  // Tells the game and the page whether the phone is held the wrong way.
  void apply_orientation() {
    const web::HostCommand c = input.orientation(portrait);
    if (c.kind != Kind::none) page_turn(portrait);
    apply(c);
  }

  // Inputs held back until the files of the screens they can lead to are here, in order.
  std::deque<web::HostCommand> queued;

  // The page's bundles (the pack's load groups) that the running screen's inputs can need,
  // as the game names them.
  static std::string bundles_for_input() {
    std::string bundles;
    for (const std::string& group : casebook::load_groups_for_input())
      bundles += (bundles.empty() ? "" : ",") + group;
    return bundles;
  }

  // Sends one command to the game (recorded as it reaches it), or saves the recording as a
  // download.
  void apply(web::HostCommand c) {
    if (c.kind == Kind::none || !gate.pass(c, box)) return;
    if (c.kind == Kind::save_recording) {
      page_download("casebook-recording.txt", recorder.script().c_str());
      return;
    }
    const bool screen_input = c.kind != Kind::pause && c.kind != Kind::resume;
    if (queued.empty() && !screen_input) {
      recorder.dispatch(c);
      return;
    }
    queued.push_back(c);
    deliver();
  }

  // Hands the held inputs to the game while their files are here.
  void deliver() {
    while (!queued.empty()) {
      const std::string bundles = bundles_for_input();
      if (!bundles.empty() && !page_has_files(bundles.c_str())) return;
      const web::HostCommand c = queued.front();
      queued.pop_front();
      recorder.dispatch(c);
    }
  }

  // Hands a deferred picture's bytes to the page's decoder worker: false when there is none.
  bool decode_elsewhere(const std::shared_ptr<engine::Texture>& t,
                        const std::vector<std::uint8_t>& bytes) {
    const int id = next_decode++;
    if (!page_decode(id, bytes.data(), static_cast<int>(bytes.size()))) return false;
    decoding[id] = {t, frames_run};
    return true;
  }

  // Whether the frame due waits for pictures the worker has not given back: before the first
  // frame every one asked for, later the big ones asked for since the last frame that it draws
  // (a new screen's backdrop, not the sprites the screen made for later, such as a case's
  // suspects backdrop), whose decode here would hold the page; each wait bounded, after which
  // the frame decodes what it draws itself.
  bool wait_for_pictures(double now_ms) {
    std::erase_if(decoding, [](const auto& entry) {
      auto t = entry.second.texture.lock();
      return !t || t->decoded;
    });
    std::vector<const engine::Texture*> drawn;
    bool drawn_known = false;
    const bool waiting = std::any_of(decoding.begin(), decoding.end(), [&](const auto& entry) {
      auto t = entry.second.texture.lock();
      if (first_frame) return true;
      if (entry.second.frame != frames_run ||
          static_cast<long>(t->width) * t->height < kBigPicturePixels)
        return false;
      engine::Scene* due = engine::Director::get().scene_due();
      if (!due) return false;
      if (!drawn_known) {
        drawn = engine::pictures_drawn(*due, engine::Director::shared_view().design_size());
        drawn_known = true;
      }
      return std::find(drawn.begin(), drawn.end(), t.get()) != drawn.end();
    });
    if (!waiting) {
      waiting_since_ms = -1;
      return false;
    }
    if (waiting_since_ms < 0) waiting_since_ms = now_ms;
    return now_ms - waiting_since_ms < (first_frame ? kFirstFrameWaitMs : kScreenWaitMs);
  }

  // One frame of the game, timed.
  void run_frame(double seconds) {
    const double start = emscripten_get_now();
    hostcommon::clear_bars(box);
    casebook::frame_with_delta(seconds);
    const double spent = emscripten_get_now() - start;
    frame_ms_total += spent;
    frame_ms_max = std::max(frame_ms_max, spent);
    ++frames_timed;
    ++frames_run;
  }

  // Draws the current state without stepping it.
  void redraw() {
    auto& director = engine::Director::get();
    if (renderer && director.running_scene()) {
      hostcommon::clear_bars(box);
      renderer->draw(*director.running_scene(), engine::Director::shared_view());
    }
  }
};

Host* g_host = nullptr;

EM_BOOL on_animation_frame(double time_ms, void*) {
  Host& h = *g_host;
  if (casebook::has_ended()) {
    page_ended();
    return EM_FALSE;
  }
  // The first frame waits a while for the pictures the start-up gave the decoder worker, so
  // that the main thread does not decode them itself; past the wait it does.
  if (h.first_frame && h.wait_for_pictures(time_ms)) return EM_TRUE;
  const double dt = h.last_time_ms < 0 ? 0 : (time_ms - h.last_time_ms) / 1000;
  h.last_time_ms = time_ms;
  if (h.context_lost) return EM_TRUE;
  // So does a new screen's first frame for its big pictures: the game stands still meanwhile
  // (the time is not counted), and the last frame drawn stays on the canvas.
  if (!h.first_frame && h.wait_for_pictures(time_ms)) return EM_TRUE;
  // While an input waits for its files the game stands still, so it plays on as if they had
  // been here all along.
  if (h.held || h.input.paused() || !h.queued.empty())
    h.redraw();
  else
    h.run_frame(h.recorder.frame(dt));
  if (h.first_frame) {
    h.first_frame = false;
    page_ready();
  }
  return EM_TRUE;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
  using Phase = web::InputMap::MousePhase;
  const Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Phase::down
                      : type == EMSCRIPTEN_EVENT_MOUSEUP ? Phase::up
                                                         : Phase::move;
  // Positions from the window's events, so a button let go outside the canvas still counts.
  g_host->apply(g_host->input.mouse(phase, e->button,
                                    static_cast<double>(e->clientX) - g_host->left,
                                    static_cast<double>(e->clientY) - g_host->top));
  return phase == Phase::down ? EM_TRUE : EM_FALSE;
}

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void*) {
  using Phase = web::InputMap::TouchPhase;
  const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::start
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::move
                      : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Phase::end
                                                           : Phase::cancel;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    g_host->apply(g_host->input.touch(phase, t.identifier,
                                      static_cast<double>(t.clientX) - g_host->left,
                                      static_cast<double>(t.clientY) - g_host->top));
  }
  return EM_TRUE;  // no emulated mouse events, no scrolling or zooming
}

EM_BOOL on_key(int, const EmscriptenKeyboardEvent* e, void*) {
  const web::HostCommand c = g_host->input.key_down(e->key, e->repeat);
  g_host->apply(c);
  return c.kind != Kind::none;  // Backspace must not leave the page
}

EM_BOOL on_resize(int, const EmscriptenUiEvent*, void*) {
  Host& h = *g_host;
  const int w = h.surface_w(), height = h.surface_h();
  h.update_sizes();
  if (h.surface_w() != w || h.surface_h() != height) {
    h.recorder.surface_changed(h.surface_w(), h.surface_h());
  }
  h.apply_orientation();
  return EM_FALSE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  g_host->apply(g_host->input.visibility(e->hidden));
  return EM_FALSE;
}

EM_BOOL on_context_lost(int, const void*, void*) {
  g_host->context_lost = true;
  return EM_TRUE;  // lets the browser restore it
}

// A restored context has none of the renderer's objects: the library rebuilds them, as after
// a new surface on a device.
EM_BOOL on_context_restored(int, const void*, void*) {
  Host& h = *g_host;
  emscripten_webgl_make_context_current(h.context);
  h.context_lost = false;
  h.gate.clear();
  h.recorder.surface_created(h.surface_w(), h.surface_h());
  return EM_TRUE;
}

}  // namespace

// The exports of page.h, which says what each is for.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* casebook_web_dump() {
  static std::string text;
  nlohmann::json state = hosts::state_json(g_host->events.take());
  state["time"] = std::round(engine::Director::get().total_time() * 1e6) / 1e6;
  text = state.dump();
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void casebook_web_decoded(int id, std::uint8_t* pixels, int width,
                                               int height) {
  Host& h = *g_host;
  engine::PixelBuffer buffer = engine::PixelBuffer::adopt(
      pixels, static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
  const auto it = h.decoding.find(id);
  if (it == h.decoding.end()) return;
  const std::shared_ptr<engine::Texture> t = it->second.texture.lock();
  h.decoding.erase(it);
  if (t)
    engine::TextureCache::get().finish_decode(*t, width, height, std::move(buffer),
                                              pixels == nullptr);
}

EMSCRIPTEN_KEEPALIVE void casebook_web_files_arrived() {
  g_host->deliver();
}

EMSCRIPTEN_KEEPALIVE void casebook_web_files_written() {
  engine::TextureCache::get().files_arrived();
}

EMSCRIPTEN_KEEPALIVE void casebook_web_picture_header(const char* file, int width, int height,
                                                      int opaque) {
  engine::know_picture_header(file, {width, height, opaque != 0});
}

EMSCRIPTEN_KEEPALIVE int casebook_web_pending() {
  return static_cast<int>(g_host->queued.size()) + (g_host->started ? 0 : 1);
}

EMSCRIPTEN_KEEPALIVE const char* casebook_web_record() {
  static std::string text;
  text = g_host->recorder.script();
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void casebook_web_back() {
  g_host->apply(g_host->input.key_down("BrowserBack", false));
}

EMSCRIPTEN_KEEPALIVE void casebook_web_hold(int held) {
  g_host->held = held != 0;
}

EMSCRIPTEN_KEEPALIVE void casebook_web_advance(double seconds) {
  g_host->recorder.wait(seconds);
  hosts::run_fixed_steps(seconds, [](double step) { g_host->run_frame(step); });
}

// The ended game's scene and application go, every case is locked again, and a new game
// opens on the title.
EMSCRIPTEN_KEEPALIVE void casebook_web_play_again() {
  Host& h = *g_host;
  if (!casebook::has_ended()) return;
  delete engine::Application::instance();
  engine::Director::reset();
  h.events.watch_scenes();
  casebook::reset_progress();
  h.events.take();
  h.queued.clear();
  h.gate.clear();
  h.first_frame = true;
  h.waiting_since_ms = -1;
  h.last_time_ms = -1;
  engine::Director::get().set_renderer(h.renderer.get());
  h.recorder.start_game(h.surface_w(), h.surface_h());
  // A phone still held the wrong way keeps the new game waiting.
  if (h.input.paused()) casebook::pause();
  emscripten_request_animation_frame_loop(on_animation_frame, nullptr);
}

EMSCRIPTEN_KEEPALIVE void casebook_web_flag(int case_number, int value) {
  if (case_number >= 1 && case_number <= casebook::kCaseCount && (value == 1 || value == 2)) {
    g_host->recorder.flag(case_number, value);
    casebook::progress_flag(case_number) = value;
  }
}

EMSCRIPTEN_KEEPALIVE double casebook_web_frame_ms(int worst) {
  Host& h = *g_host;
  const double value = worst            ? h.frame_ms_max
                       : h.frames_timed ? h.frame_ms_total / h.frames_timed
                                        : 0;
  if (worst) {
    h.frame_ms_total = 0;
    h.frame_ms_max = 0;
    h.frames_timed = 0;
  }
  return value;
}

// WebGL's finish returns at once: reading a pixel waits for the frame, as the desktop's render
// benchmark does.
EMSCRIPTEN_KEEPALIVE double casebook_web_bench(int frames) {
  double total = 0;
  int run = 0;
  for (; run < frames && !casebook::has_ended(); ++run) {
    const double start = emscripten_get_now();
    casebook::frame_with_delta(1.0 / 60);
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    total += emscripten_get_now() - start;
  }
  return run ? total / run : 0;
}

}  // extern "C"

namespace {

// Start-up runs in steps, each a task of its own on the browser's event loop, so that none
// holds the page long: the context and the renderer; the canvas's sizes (the page's first
// layout), sound and the log; the pictures' headers; the game's start-up with its title
// scene, the input and the frame loop. The inputs come last, so none reaches a game that has
// not started.
void start_game(void*) {
  Host& host = *g_host;
  host.update_sizes();  // the canvas may have changed since the last step
  host.recorder.start_game(host.surface_w(), host.surface_h());

  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, on_mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, on_touch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, on_touch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, on_touch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, on_touch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_key);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_resize);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, on_visibility);
  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, on_context_lost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, on_context_restored);

  host.apply_orientation();
  emscripten_request_animation_frame_loop(on_animation_frame, nullptr);
  host.started = true;
}

void read_picture_headers(void*) {
  page_picture_headers();
  emscripten_set_timeout(start_game, 0, nullptr);
}

// The sim's record of events feeds the page's dump; sound also goes to Web Audio, log lines
// also to the console.
void start_sound_and_log(void*) {
  Host& host = *g_host;
  host.update_sizes();
  host.events.install(std::make_unique<engine::WebAudio>());
  engine::set_log_sink([](std::string_view line) {
    g_host->events.add({{"kind", "log"}, {"text", std::string(line)}});
    std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
  });
  engine::Director::get().set_renderer(host.renderer.get());
  emscripten_set_timeout(read_picture_headers, 0, nullptr);
}

}  // namespace

int main() {
  static Host host;
  g_host = &host;
  engine::set_asset_root("/assets");
  host.held = page_held() != 0;

  // No WebGL extension is enabled: the renderer uses none, and enabling every one the browser
  // offers costs more than the context itself.
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.enableExtensionsByDefault = EM_FALSE;
  host.context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (host.context <= 0) {
    page_failed("This browser cannot show WebGL, which the game needs to draw.");
    return 1;
  }
  emscripten_webgl_make_context_current(host.context);
  host.renderer = std::make_unique<engine::Gles2Renderer>();
  if (!host.renderer->ok()) {
    page_failed(("The game cannot draw here: " + host.renderer->error()).c_str());
    return 1;
  }
  engine::TextureCache::get().set_decode_elsewhere(
      [](const std::shared_ptr<engine::Texture>& t, const std::vector<std::uint8_t>& bytes) {
        return g_host->decode_elsewhere(t, bytes);
      });
  emscripten_set_timeout(start_sound_and_log, 0, nullptr);
  return 0;
}
