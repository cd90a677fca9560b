// An audio engine that plays nothing and reports every call to a sink, for the sim and the
// tests.
#pragma once

#include <functional>
#include <string>

#include "engine/audio.h"

namespace engine {

struct AudioCall {
  enum class Kind {
    music_play,
    music_volume,
    music_pause,
    music_resume,
    effect,
    effects_pause,
    effects_resume
  };
  Kind kind;
  std::string file;   // music_play, effect
  bool loop = false;  // music_play
  float volume = 0;   // music_volume
};

class RecordingAudio final : public AudioEngine {
 public:
  explicit RecordingAudio(std::function<void(const AudioCall&)> sink) : sink_(std::move(sink)) {}

  // Files are checked as every backend checks them (a refused one warns once); the call is
  // reported either way, as the game made it.
  void play_background_music(std::string_view file, bool loop) override {
    check_pack_sound(std::string(file), SoundUse::music);
    sink_({AudioCall::Kind::music_play, std::string(file), loop, 0});
  }
  void set_background_music_volume(float volume) override {
    sink_({AudioCall::Kind::music_volume, {}, false, volume});
  }
  void pause_background_music() override { sink_({AudioCall::Kind::music_pause, {}, false, 0}); }
  void resume_background_music() override { sink_({AudioCall::Kind::music_resume, {}, false, 0}); }
  void play_effect(std::string_view file) override {
    check_pack_sound(std::string(file), SoundUse::effect);
    sink_({AudioCall::Kind::effect, std::string(file)});
  }
  void pause_all_effects() override { sink_({AudioCall::Kind::effects_pause, {}, false, 0}); }
  void resume_all_effects() override { sink_({AudioCall::Kind::effects_resume, {}, false, 0}); }

 private:
  std::function<void(const AudioCall&)> sink_;
};

}  // namespace engine
