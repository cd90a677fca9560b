/*
 * Turns what the engine reports into JSON events, stamps each with game time and holds them in
 * events_ until take() empties it. install() sets the audio, log, host and scene callbacks, which
 * all end in add(). The callbacks capture this, so the log must stay at its address while they are
 * set.
 */
#include "hosts/sim/event_log.h"

#include <cmath>
#include <string>

#include "engine/director.h"
#include "engine/host_stand_in.h"
#include "engine/log.h"

namespace sim {

// Frames over 60, rounded to six decimals: 100 frames give 1.666667.
double game_time() {
  return std::round(engine::Director::get().frames() / 60.0 * 1e6) / 1e6;
}

void EventLog::add(nlohmann::json event) {
  event["t"] = game_time();
  events_.push_back(std::move(event));
}

// The move leaves events_ null, so it is made an array again; without that, a take with nothing
// new would give null instead of [].
nlohmann::json EventLog::take() {
  nlohmann::json out = std::move(events_);
  events_ = nlohmann::json::array();
  return out;
}

void EventLog::add_audio(const engine::AudioCall& c) {
  using K = engine::AudioCall::Kind;
  switch (c.kind) {
    case K::effect:
      add({{"kind", "effect"}, {"file", c.file}});
      break;
    case K::effects_pause:
      add({{"kind", "effects"}, {"op", "pause_all"}});
      break;
    case K::effects_resume:
      add({{"kind", "effects"}, {"op", "resume_all"}});
      break;
    case K::music_play:
      add({{"kind", "music"}, {"op", "play"}, {"file", c.file}, {"loop", c.loop}});
      break;
    case K::music_volume:
      // Rounding hides the widening from float: 0.7f is about 0.69999999 as a double and is logged
      // as 0.7.
      add({{"kind", "music"},
           {"op", "volume"},
           {"volume", std::round(static_cast<double>(c.volume) * 1e4) / 1e4}});
      break;
    case K::music_pause:
      add({{"kind", "music"}, {"op", "pause"}});
      break;
    case K::music_resume:
      add({{"kind", "music"}, {"op", "resume"}});
      break;
  }
}

void EventLog::install() {
  engine::set_audio_engine(std::make_unique<engine::RecordingAudio>(
      [this](const engine::AudioCall& c) { add_audio(c); }));
  engine::set_log_sink([this](std::string_view line) {
    add({{"kind", "log"}, {"text", std::string(line)}});
  });
  engine::set_host_stand_in([this](std::string_view, std::string_view method, std::string_view) {
    add({{"kind", "host"}, {"method", std::string(method)}});
  });
  engine::Director::get().set_scene_listener([this](engine::Scene& scene) {
    engine::Layer* layer = scene.main_layer();
    add({{"kind", "scene"}, {"name", layer ? layer->class_name() : ""}});
  });
}

}  // namespace sim
