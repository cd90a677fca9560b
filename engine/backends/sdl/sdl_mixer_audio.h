// The audio engine on SDL2_mixer: one music stream and effects on mixer channels. Every file
// is checked first (engine/pack/sound_file.h); an effect is decoded on a loader thread, never on
// the game's, and plays once decoded. Without a usable sound device every call does nothing
// and the game goes on silently.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

  // Waits until every effect asked for is decoded (and started, if it was to play).
  void finish_loading();

 private:
  struct Effect {
    Mix_Chunk* chunk = nullptr;
    bool loading = false;
    bool play_when_loaded = false;
  };
  // Decodes queued effects until the engine closes.
  void load_effects();
  // Logs what the loader thread found, on the calling (game) thread.
  void report();

  bool open_ = false;
  bool audio_subsystem_ = false;
  Mix_Music* music_ = nullptr;

  std::mutex mutex_;
  std::condition_variable queued_, loaded_;
  std::map<std::string, Effect> effects_;  // a refused file is kept too: one warning per file
  std::deque<std::pair<std::string, std::string>> queue_;  // file, its bytes
  std::vector<std::string> warnings_;
  bool effects_paused_ = false;
  bool closing_ = false;
  std::thread loader_;
};

}  // namespace engine
