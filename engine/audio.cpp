#include "engine/audio.h"

namespace engine {
namespace {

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

std::unique_ptr<AudioEngine>& current() {
  static std::unique_ptr<AudioEngine> engine = std::make_unique<SilentAudio>();
  return engine;
}

}  // namespace

AudioEngine& audio() {
  return *current();
}

void set_audio_engine(std::unique_ptr<AudioEngine> engine) {
  current() = engine ? std::move(engine) : std::make_unique<SilentAudio>();
}

}  // namespace engine
