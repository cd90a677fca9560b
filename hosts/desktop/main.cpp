// casebook: the game in a desktop window. The host owns the window, the GL context and the
// input, and calls the library's entry points the way the Android host does.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/entry.h"
#include "engine/asset_root.h"
#include "engine/audio.h"
#include "engine/backends/gles2/frame_capture.h"
#include "engine/backends/gles2/gles2_renderer.h"
#include "engine/backends/sdl/sdl_mixer_audio.h"
#include "engine/director.h"
#include "engine/host_stand_in.h"
#include "engine/log.h"
#include "engine/output_file.h"
#include "engine/pack/safe_text.h"
#include "hosts/common/event_log.h"
#include "hosts/common/letterbox_bars.h"
#include "hosts/common/session_recorder.h"
#include "hosts/common/state_json.h"
#include "hosts/desktop/gl_window.h"
#include "hosts/desktop/input_map.h"
#include "hosts/desktop/options.h"

namespace {

using Kind = desktop::HostCommand::Kind;

// The first free name of the form PREFIX-N.EXTENSION in the current folder; empty, with
// `error` saying why, when there is none (the folder was removed, say).
std::filesystem::path free_name(const std::string& prefix, const std::string& extension,
                                std::string& error) {
  for (int n = 1; n < 1000000; ++n) {
    std::error_code ec;
    const std::filesystem::path path =
        std::filesystem::absolute(prefix + "-" + std::to_string(n) + extension, ec);
    if (ec) {
      error = "no current folder to write in: " + ec.message();
      return {};
    }
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
      return path;
  }
  error = "no free name for " + prefix + "-N" + extension;
  return {};
}

// Writes the state as the sim's dump line; false with a message when it cannot.
bool write_dump(const std::string& path, const hosts::EventLog& events, std::string& error) {
  return engine::write_output(path, hosts::state_json(events.events()).dump() + "\n", error);
}

struct Host {
  desktop::GlWindow window;
  desktop::InputMap input;
  hostcommon::Letterbox box;
  hostcommon::TouchGate gate;
  bool stretch = false;  // the picture takes the whole window whatever its shape
  std::unique_ptr<engine::Gles2Renderer> renderer;
  hosts::SessionRecorder recorder;
  std::unique_ptr<hosts::EventLog> events;  // only when a dump is asked for
  bool quit = false;
  bool screenshot = false;
  int drawable_w = 0, drawable_h = 0;

  // Reads the window's sizes again, tells the input map and places the picture in the
  // drawable (the picture is the game's surface).
  void read_sizes() {
    int ww = 0, wh = 0;
    window.window_size(ww, wh);
    window.drawable_size(drawable_w, drawable_h);
    input.set_sizes(ww, wh, drawable_w, drawable_h);
    box.fit(drawable_w, drawable_h, stretch);
    renderer->set_frame_origin(box.picture().x, box.gl_y());
  }
  int surface_w() const { return box.picture().w; }
  int surface_h() const { return box.picture().h; }

  // Reads the window's sizes again and tells the input map and the GL view.
  void update_sizes() {
    read_sizes();
    recorder.surface_changed(surface_w(), surface_h());
  }

  // A fresh GL context: the renderer's objects are gone, the library restores them.
  void recreate_context() {
    std::string error;
    if (!window.recreate_context(error)) {
      std::fprintf(stderr, "casebook: %s\n", error.c_str());
      quit = true;
      return;
    }
    gate.clear();
    recorder.surface_created(surface_w(), surface_h());
  }

  // Saves the session so far as casebook-recording-N.txt (and, with a dump asked for, the
  // state of this moment beside it as casebook-recording-N.json).
  void save_recording() {
    std::string error;
    const std::filesystem::path path = free_name("casebook-recording", ".txt", error);
    if (path.empty() || !recorder.save(path.string(), error)) {
      std::fprintf(stderr, "casebook: %s\n", error.c_str());
      return;
    }
    std::printf("recording: %s\n", path.string().c_str());
    std::filesystem::path state = path;
    state.replace_extension(".json");
    if (events && !write_dump(state.string(), *events, error))
      std::fprintf(stderr, "casebook: %s\n", error.c_str());
    std::fflush(stdout);
  }

  // Sends one command to the game, or does what the host itself is asked.
  void apply(desktop::HostCommand c) {
    if (!gate.pass(c, box)) return;
    if (recorder.dispatch(c)) return;
    switch (c.kind) {
      case Kind::quit:
        quit = true;
        break;
      case Kind::screenshot:
        screenshot = true;
        break;
      case Kind::resized:
        update_sizes();
        break;
      case Kind::recreate_context:
        recreate_context();
        break;
      case Kind::save_recording:
        save_recording();
        break;
      default:
        break;
    }
  }

  // Writes the picture of the frame just drawn (without the bars) as casebook-shot-N.png, N
  // the first number not taken.
  void write_screenshot() {
    auto& director = engine::Director::get();
    // A paused game draws no frames: draw the current one for the picture.
    if (!director.animating() && director.running_scene()) {
      hostcommon::clear_bars(box);
      renderer->draw(*director.running_scene(), engine::Director::shared_view());
    }
    std::string error;
    const std::filesystem::path path = free_name("casebook-shot", ".png", error);
    const hostcommon::PixelBox& p = box.picture();
    if (!path.empty() && engine::write_frame_png(path.string(), p.w, p.h, error, p.x, box.gl_y()))
      std::printf("screenshot: %s\n", path.string().c_str());
    else
      std::fprintf(stderr, "casebook: screenshot: %s\n", error.c_str());
    std::fflush(stdout);
  }

  // The frame loop at the director's animation interval, until the game or the window ends.
  void run() {
    const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
    double next = static_cast<double>(SDL_GetPerformanceCounter()) / ticks_per_second;
    double last = -1;  // the last frame's time; the first frame has no step
    while (!quit && !casebook::has_ended()) {
      SDL_Event e;
      // While paused nothing is drawn: wait for events instead of spinning.
      if (input.paused() && SDL_WaitEventTimeout(&e, 100)) apply(input.map(e));
      while (SDL_PollEvent(&e)) apply(input.map(e));
      if (quit || casebook::has_ended()) break;
      if (input.paused() && !screenshot) continue;
      const double at = static_cast<double>(SDL_GetPerformanceCounter()) / ticks_per_second;
      hostcommon::clear_bars(box);
      casebook::frame_with_delta(recorder.frame(last < 0 ? 0 : at - last));
      last = at;
      if (screenshot) write_screenshot();
      screenshot = false;
      window.swap();

      const double interval = engine::Director::get().animation_interval();
      const double now = static_cast<double>(SDL_GetPerformanceCounter()) / ticks_per_second;
      next += interval;
      if (next < now - 0.25) next = now;  // far behind (a stall): do not race to catch up
      if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  desktop::Options options;
  std::string error;
  if (!desktop::parse_options(argc, argv, options, error)) {
    std::fprintf(stderr, "casebook: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(desktop::usage(), stdout);
    return 0;
  }
  if (!options.assets.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assets, ec)) {
      std::fprintf(stderr, "casebook: --assets: no folder '%s'\n", options.assets.c_str());
      return 2;
    }
    engine::set_asset_root(options.assets);
  }
  if (options.labels) engine::set_asset_root(CASEBOOK_LABELLED_ASSET_DIR);
  // Outputs that would lose one another or hold the game are refused before it starts.
  if (!options.record.empty() && !options.dump.empty() &&
      engine::same_output(options.record, options.dump)) {
    std::fprintf(stderr, "casebook: --record and --dump name one file: give two\n");
    return 2;
  }
  for (const auto& [flag, path] :
       {std::pair<const char*, const std::string&>{"--record", options.record},
        {"--dump", options.dump}}) {
    std::error_code ec;
    const auto type = std::filesystem::status(path, ec).type();
    if (!path.empty() &&
        (type == std::filesystem::file_type::fifo || type == std::filesystem::file_type::socket)) {
      std::fprintf(stderr,
                   "casebook: %s: '%s' is a named pipe or a socket, which could hold the game: "
                   "give a file\n",
                   flag, engine::safe_text(path).c_str());
      return 2;
    }
  }

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "casebook: cannot open a display: %s\n", SDL_GetError());
    return 1;
  }
  // Without a display SDL falls back to drivers that show nothing; take them only on request.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
    std::fprintf(stderr,
                 "casebook: cannot open a display (only SDL's '%s' video driver is available; "
                 "set SDL_VIDEODRIVER=%s to run without one)\n",
                 driver.c_str(), driver.c_str());
    SDL_Quit();
    return 1;
  }
  int status = 0;
  {
    Host host;
    if (!host.window.open(options.width, options.height, options.desktop_gl, error)) {
      std::fprintf(stderr, "casebook: %s\n", error.c_str());
      SDL_Quit();
      return 1;
    }
    engine::log("GL: %s", host.window.gl_version().c_str());
    host.renderer = std::make_unique<engine::Gles2Renderer>();
    if (!host.renderer->ok()) {
      std::fprintf(stderr, "casebook: %s\n", host.renderer->error().c_str());
      status = 1;
    } else {
      if (options.dump.empty()) {
        engine::set_audio_engine(std::make_unique<engine::SdlMixerAudio>());
        engine::set_host_stand_in([](std::string_view, std::string_view method, std::string_view) {
          engine::log("host: %.*s", static_cast<int>(method.size()), method.data());
        });
      } else {
        // The sim's record of events, for the dump; log lines and host calls still printed.
        host.events = std::make_unique<hosts::EventLog>();
        host.events->install(std::make_unique<engine::SdlMixerAudio>());
        engine::set_log_sink([&host](std::string_view line) {
          host.events->add({{"kind", "log"}, {"text", std::string(line)}});
          std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
          std::fflush(stdout);
        });
        engine::set_host_stand_in(
            [&host](std::string_view, std::string_view method, std::string_view) {
              host.events->add({{"kind", "host"}, {"method", std::string(method)}});
              std::printf("host: %.*s\n", static_cast<int>(method.size()), method.data());
              std::fflush(stdout);
            });
      }
      auto& director = engine::Director::get();
      director.set_renderer(host.renderer.get());
      host.stretch = options.stretch;
      host.read_sizes();
      if (!options.record.empty() && !host.recorder.write_to(options.record, error)) {
        std::fprintf(stderr, "casebook: %s\n", error.c_str());
        status = 2;
      } else {
        host.recorder.start_game(host.surface_w(), host.surface_h());
        host.run();
      }
      host.recorder.finish();
      if (host.events && status == 0 && !write_dump(options.dump, *host.events, error)) {
        std::fprintf(stderr, "casebook: %s\n", error.c_str());
        status = 1;
      }
      director.set_renderer(nullptr);
      engine::set_log_sink({});
      engine::set_host_stand_in({});
    }
    host.renderer.reset();
    engine::set_audio_engine(nullptr);
  }
  SDL_Quit();
  return status;
}
