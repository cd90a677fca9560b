// The audio engine on the browser's Web Audio: each effect decoded once from the asset folder
// and played as a buffer source, the music as one looping source behind a gain. The context
// starts suspended where the browser wants a gesture first, and resumes on the first touch,
// click or key.
#pragma once

#include <string_view>

#include "engine/audio.h"

namespace engine {

class WebAudio final : public AudioEngine {
 public:
  // Makes the page's audio context; without Web Audio every call does nothing.
  WebAudio();
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  void play_background_music(std::string_view file, bool loop) override;
  void set_background_music_volume(float volume) override;
  void pause_background_music() override;
  void resume_background_music() override;
  void play_effect(std::string_view file) override;
  void pause_all_effects() override;
  void resume_all_effects() override;
};

}  // namespace engine
