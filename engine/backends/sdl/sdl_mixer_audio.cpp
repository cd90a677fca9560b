/*
 * Plays music and effects through SDL2_mixer, decoding effects on a loader thread. play_effect()
 * checks a new file on the calling thread and queues its bytes; load_effects() decodes them,
 * stores the chunk and starts it, and later requests play the stored chunk. mutex_ guards what the
 * two threads share: the effects, the queue, the warnings and the paused and closing flags. The
 * loader's warnings wait until report() logs them on the caller's thread.
 */
#include "engine/backends/sdl/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/asset_root.h"
#include "engine/log.h"
#include "engine/pack/pack_file.h"
#include "engine/pack/safe_text.h"
#include "engine/pack/sound_file.h"

namespace engine {

SdlMixerAudio::SdlMixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("audio: no audio subsystem (%s); playing silently", SDL_GetError());
    return;
  }
  // Kept apart from open_, because the subsystem must still be shut down when the device fails to
  // open.
  audio_subsystem_ = true;
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("audio: cannot open a sound device (%s); playing silently", Mix_GetError());
    return;
  }
  open_ = true;
  Mix_AllocateChannels(16);
  // SDL_mixer stores the tick count as a channel's pause flag, so a pause within the first
  // millisecond would be lost: let the clock pass zero.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  loader_ = std::thread([this] { load_effects(); });
}

SdlMixerAudio::~SdlMixerAudio() {
  if (loader_.joinable()) {
    {
      // Set under the lock, so the loader cannot miss the wake-up between testing the flag and
      // going to sleep.
      std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    queued_.notify_all();
    // The loader must be gone before the chunks it stores and plays are freed.
    loader_.join();
  }
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [file, effect] : effects_)
      if (effect.chunk) Mix_FreeChunk(effect.chunk);
    Mix_CloseAudio();
  }
  if (audio_subsystem_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlMixerAudio::load_effects() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return closing_ || !queue_.empty(); });
    // Closing wins over queued work: effects not yet decoded are dropped.
    if (closing_) return;
    auto [file, bytes] = std::move(queue_.front());
    queue_.pop_front();
    // Decoding runs unlocked so the game thread is not held up; the bytes were moved into a local,
    // which outlives the decoder's use of them.
    lock.unlock();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    lock.lock();
    Effect& e = effects_[file];
    e.chunk = chunk;
    e.loading = false;
    if (!chunk) {
      warnings_.push_back("warning: cannot load sound " + quoted(file, 256) +
                          ": a sound that does not decode");
    } else if (e.play_when_loaded) {
      const int channel = Mix_PlayChannel(-1, chunk, 0);
      // An effect decoded during a pause is started and paused at once, so resume_all_effects()
      // lets it sound.
      if (channel >= 0 && effects_paused_) Mix_Pause(channel);
    }
    e.play_when_loaded = false;
    loaded_.notify_all();
  }
}

void SdlMixerAudio::report() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lines.swap(warnings_);
  }
  for (const std::string& line : lines) log("%s", line.c_str());
}

void SdlMixerAudio::finish_loading() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    loaded_.wait(lock, [this] {
      // An empty queue is not enough: the loader takes an entry off before decoding it, and only
      // its loading flag then shows the work is unfinished.
      return queue_.empty() && std::none_of(effects_.begin(), effects_.end(),
                                            [](const auto& e) { return e.second.loading; });
    });
  }
  report();
}

void SdlMixerAudio::play_background_music(std::string_view file, bool loop) {
  if (!open_) return;
  report();
  // The old track goes before the new file is checked, so a refused file leaves no music playing.
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  const std::string name(file);
  std::string head, why;
  if (!check_pack_sound(name, SoundUse::music, &head, &why)) return;
  // Streamed from the descriptor the check's rules opened: nothing can swap the file between.
  std::size_t size = 0;
  const int fd = open_pack_file(asset_root(), name, kMaxMusicFileBytes, &why, &size);
  std::FILE* stream = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  if (fd >= 0 && !stream) ::close(fd);
  // Ownership moves from descriptor to stream to SDL_RWops to music, each closing the one before;
  // a failed step closes what it was given.
  SDL_RWops* rw = stream ? SDL_RWFromFP(stream, SDL_TRUE) : nullptr;
  if (stream && !rw) std::fclose(stream);
  if (rw) music_ = Mix_LoadMUS_RW(rw, 1);
  if (!music_) {
    log("warning: cannot load music %s: %s", quoted(name, 256).c_str(),
        fd < 0 ? why.c_str() : "a sound that does not decode");
    return;
  }
  Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlMixerAudio::set_background_music_volume(float volume) {
  if (!open_) return;
  // Out-of-range volumes are clamped first: 0.5 gives 64 of SDL_mixer's 128, and 1.5 gives 128.
  Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerAudio::pause_background_music() {
  if (open_) Mix_PauseMusic();
}

void SdlMixerAudio::resume_background_music() {
  if (open_) Mix_ResumeMusic();
}

void SdlMixerAudio::play_effect(std::string_view file) {
  if (!open_) return;
  report();
  const std::string name(file);
  std::unique_lock<std::mutex> lock(mutex_);
  if (auto it = effects_.find(name); it != effects_.end()) {
    // Requests made while the effect is still decoding merge into a single play.
    if (it->second.loading)
      it->second.play_when_loaded = true;
    else if (it->second.chunk)
      Mix_PlayChannel(-1, it->second.chunk, 0);
    return;
  }
  // The file is read and checked unlocked, so the loader can go on meanwhile.
  lock.unlock();
  std::string bytes;
  const bool usable = check_pack_sound(name, SoundUse::effect, &bytes);
  lock.lock();
  Effect& e = effects_[name];
  if (!usable) return;
  e.loading = true;
  e.play_when_loaded = true;
  queue_.emplace_back(name, std::move(bytes));
  queued_.notify_one();
}

void SdlMixerAudio::pause_all_effects() {
  if (!open_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  effects_paused_ = true;
  Mix_Pause(-1);
}

void SdlMixerAudio::resume_all_effects() {
  if (!open_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  effects_paused_ = false;
  Mix_Resume(-1);
}

}  // namespace engine
