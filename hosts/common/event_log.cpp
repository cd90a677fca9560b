/*
 * Gathers the game's sounds, log lines, host calls and scene changes into one JSON array, in the
 * order they arrive. The hooks set by install() all end in add(), which stamps the time and
 * applies the cap, and take() hands the array over and starts a new one. The hooks capture this,
 * so the log must stay at its address for as long as they can be called.
 */
#include "hosts/common/event_log.h"

#include <cmath>
#include <string>

#include "engine/director.h"
#include "engine/host_stand_in.h"
#include "engine/log.h"

namespace hosts {

// Rounded to six decimals so that stamps print short: 100 frames give 1.666667.
double game_time() {
  return std::round(engine::Director::get().frames() / 60.0 * 1e6) / 1e6;
}

void EventLog::add(nlohmann::json event) {
  if (events_.size() >= kMaxEvents) {
    ++dropped_;
    return;
  }
  event["t"] = game_time();
  events_.push_back(std::move(event));
}

nlohmann::json EventLog::take() {
  if (dropped_ > 0) {
    // Pushed directly because the array is full here: add() would drop the warning and count it as
    // one more lost event.
    events_.push_back(
        {{"kind", "log"},
         {"text", "warning: " + std::to_string(dropped_) + " events after the first " +
                      std::to_string(kMaxEvents) + " since the last dump were dropped"},
         {"t", game_time()}});
    dropped_ = 0;
  }
  nlohmann::json out = std::move(events_);
  // A moved-from json is null, so without this a take with no events would return null instead of
  // an empty array.
  events_ = nlohmann::json::array();
  return out;
}

void EventLog::add_audio(const engine::AudioCall& c) {
  using K = engine::AudioCall::Kind;
  // Null when install() was given no player; calls are then only recorded.
  engine::AudioEngine* out = play_through_.get();
  switch (c.kind) {
    case K::effect:
      add({{"kind", "effect"}, {"file", c.file}});
      if (out) out->play_effect(c.file);
      break;
    case K::effects_pause:
      add({{"kind", "effects"}, {"op", "pause_all"}});
      if (out) out->pause_all_effects();
      break;
    case K::effects_resume:
      add({{"kind", "effects"}, {"op", "resume_all"}});
      if (out) out->resume_all_effects();
      break;
    case K::music_play:
      add({{"kind", "music"}, {"op", "play"}, {"file", c.file}, {"loop", c.loop}});
      if (out) out->play_background_music(c.file, c.loop);
      break;
    case K::music_volume:
      // Widening a float shows its error, so 0.3f is logged as 0.3 rather than 0.30000001; the
      // player still gets the unrounded value.
      add({{"kind", "music"},
           {"op", "volume"},
           {"volume", std::round(static_cast<double>(c.volume) * 1e4) / 1e4}});
      if (out) out->set_background_music_volume(c.volume);
      break;
    case K::music_pause:
      add({{"kind", "music"}, {"op", "pause"}});
      if (out) out->pause_background_music();
      break;
    case K::music_resume:
      add({{"kind", "music"}, {"op", "resume"}});
      if (out) out->resume_background_music();
      break;
  }
}

void EventLog::install(std::unique_ptr<engine::AudioEngine> play_through) {
  play_through_ = std::move(play_through);
  engine::set_audio_engine(std::make_unique<engine::RecordingAudio>(
      [this](const engine::AudioCall& c) { add_audio(c); }));
  engine::set_log_sink([this](std::string_view line) {
    add({{"kind", "log"}, {"text", std::string(line)}});
  });
  engine::set_host_stand_in([this](std::string_view, std::string_view method, std::string_view) {
    add({{"kind", "host"}, {"method", std::string(method)}});
  });
  watch_scenes();
}

void EventLog::watch_scenes() {
  engine::Director::get().set_scene_listener([this](engine::Scene& scene) {
    engine::Layer* layer = scene.main_layer();
    add({{"kind", "scene"}, {"name", layer ? layer->class_name() : ""}});
  });
}

}  // namespace hosts
