// The audio engine on SDL2_mixer: one looping music stream and effects on mixer channels.
// Without a usable sound device every call does nothing and the game goes on silently.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudio final : public AudioEngine {
 public:
  // Opens the sound device; logs one line and stays silent when that fails.
  SdlMixerAudio();
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  // True when a sound device is open.
  bool open() const { return open_; }

  void play_background_music(std::string_view file, bool loop) override;
  void set_background_music_volume(float volume) override;
  void pause_background_music() override;
  void resume_background_music() override;
  void play_effect(std::string_view file) override;
  void pause_all_effects() override;
  void resume_all_effects() override;

 private:
  // The decoded effect of that file, loaded on first use; null when unreadable.
  Mix_Chunk* effect(const std::string& file);

  bool open_ = false;
  bool audio_subsystem_ = false;
  Mix_Music* music_ = nullptr;
  std::map<std::string, Mix_Chunk*> effects_;
};

}  // namespace engine
