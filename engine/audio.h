// The audio engine: one looping background music with its volume, and sound effects.
#pragma once

#include <memory>
#include <string_view>

namespace engine {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;
  virtual void play_background_music(std::string_view file, bool loop) = 0;
  virtual void set_background_music_volume(float volume) = 0;
  virtual void pause_background_music() = 0;
  virtual void resume_background_music() = 0;
  // Plays an effect once.
  virtual void play_effect(std::string_view file) = 0;
  virtual void pause_all_effects() = 0;
  virtual void resume_all_effects() = 0;
};

// The audio engine in use (a silent one until a host installs another).
AudioEngine& audio();
void set_audio_engine(std::unique_ptr<AudioEngine> engine);

}  // namespace engine
