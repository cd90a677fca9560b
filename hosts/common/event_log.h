// The hosts' record of what the game did between two dumps: sounds, log lines, host calls
// and scene changes, each stamped with the game time.
#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/backends/null/recording_audio.h"

namespace hosts {

// The events kept between two takes; later ones are counted and dropped, and the next take
// ends with a warning saying how many.
inline constexpr std::size_t kMaxEvents = 100000;

class EventLog {
 public:
  // Routes the engine's audio, log, host stand-in and scene changes into this log; every
  // audio call also goes on to `play_through` when one is given (a host that plays sound).
  void install(std::unique_ptr<engine::AudioEngine> play_through = nullptr);
  // Records the scene changes of the current director (again, after a new one was made).
  void watch_scenes();
  // The events since the last call, oldest first (and the warning of any dropped).
  nlohmann::json take();
  // The events since the last take, left in place.
  const nlohmann::json& events() const { return events_; }

  void add(nlohmann::json event);

 private:
  void add_audio(const engine::AudioCall& call);
  std::unique_ptr<engine::AudioEngine> play_through_;
  nlohmann::json events_ = nlohmann::json::array();
  std::size_t dropped_ = 0;
};

// Game seconds: frames run times 1/60.
double game_time();

}  // namespace hosts
