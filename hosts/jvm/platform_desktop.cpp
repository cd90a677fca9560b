// The JNI library on a desktop JVM: log lines to stdout, sound through SDL2_mixer and the GL
// ES 2 renderer where both are built, the pack from a folder.
#include <memory>

#include "hosts/jvm/platform.h"

#if defined(CASEBOOK_JNI_BACKENDS)
#include "engine/audio.h"
#include "engine/backends/sdl/sdl_mixer_audio.h"
#include "hosts/jvm/gl_renderer.h"
#endif

namespace jnihost {

void on_load() {}

void install_backends() {
#if defined(CASEBOOK_JNI_BACKENDS)
  static bool audio_installed = false;
  if (!audio_installed) {
    engine::set_audio_engine(std::make_unique<engine::SdlMixerAudio>());
    audio_installed = true;
  }
  install_gl_renderer();
#endif
}

bool use_asset_manager(JNIEnv*, jobject) {
  return false;
}

}  // namespace jnihost
