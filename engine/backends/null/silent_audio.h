// An audio engine that plays nothing: the engine's own until a host installs another.
#pragma once

#include "engine/audio.h"

namespace engine {

class SilentAudio final : public AudioEngine {
 public:
  void play_background_music(std::string_view, bool) override {}
  void set_background_music_volume(float) override {}
  void pause_background_music() override {}
  void resume_background_music() override {}
  void play_effect(std::string_view) override {}
  void pause_all_effects() override {}
  void resume_all_effects() override {}
};

}  // namespace engine
