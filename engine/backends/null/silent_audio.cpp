/*
 * Makes the engine's default audio engine, one that plays nothing.
 */
#include "engine/backends/null/silent_audio.h"

namespace engine {

std::unique_ptr<AudioEngine> make_default_audio_engine() {
  return std::make_unique<SilentAudio>();
}

}  // namespace engine
