#include "engine/backends/sdl/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/asset_root.h"
#include "engine/log.h"

namespace engine {

SdlMixerAudio::SdlMixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("audio: no audio subsystem (%s); playing silently", SDL_GetError());
    return;
  }
  audio_subsystem_ = true;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("audio: cannot open a sound device (%s); playing silently", Mix_GetError());
    return;
  }
  open_ = true;
  Mix_AllocateChannels(16);
  // SDL_mixer stores the tick count as a channel's pause flag, so a pause within the first
  // millisecond would be lost: let the clock pass zero.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
}

SdlMixerAudio::~SdlMixerAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [file, chunk] : effects_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  if (audio_subsystem_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlMixerAudio::play_background_music(std::string_view file, bool loop) {
  if (!open_) return;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  const std::string path = asset_path(file);
  if (!path.empty()) music_ = Mix_LoadMUS(path.c_str());
  if (!music_) {
    log("warning: cannot load music \"%s\"", std::string(file).c_str());
    return;
  }
  Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerAudio::set_background_music_volume(float volume) {
  if (!open_) return;
  Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerAudio::pause_background_music() {
  if (open_) Mix_PauseMusic();
}

void SdlMixerAudio::resume_background_music() {
  if (open_) Mix_ResumeMusic();
}

Mix_Chunk* SdlMixerAudio::effect(const std::string& file) {
  if (auto it = effects_.find(file); it != effects_.end()) return it->second;
  const std::string path = asset_path(file);
  Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
  if (!chunk) log("warning: cannot load sound \"%s\"", file.c_str());
  effects_[file] = chunk;  // a failure is remembered too: one warning per file
  return chunk;
}

void SdlMixerAudio::play_effect(std::string_view file) {
  if (!open_) return;
  if (Mix_Chunk* chunk = effect(std::string(file))) Mix_PlayChannel(-1, chunk, 0);
}

void SdlMixerAudio::pause_all_effects() {
  if (open_) Mix_Pause(-1);
}

void SdlMixerAudio::resume_all_effects() {
  if (open_) Mix_Resume(-1);
}

}  // namespace engine
