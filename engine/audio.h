// The audio engine: one looping background music with its volume, and sound effects.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/pack/sound_file.h"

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

// The audio engine in use (the default one until a host installs another; installing none
// brings the default back).
AudioEngine& audio();
void set_audio_engine(std::unique_ptr<AudioEngine> engine);
// A new default audio engine: defined by the backend the build compiles into the engine (the
// silent one).
std::unique_ptr<AudioEngine> make_default_audio_engine();

// Every backend's check of a pack's sound file before it plays it: read and checked as
// read_sound_file does, the verdict kept by file, and one warning the first time a file is
// refused. `bytes` (when given) gets what was read; without it a kept verdict is reused.
bool check_pack_sound(const std::string& file, SoundUse use, std::string* bytes = nullptr,
                      std::string* why = nullptr);
// Forgets the kept verdicts (tests, a new asset root).
void forget_sound_checks();

}  // namespace engine
