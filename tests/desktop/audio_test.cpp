// The SDL_mixer audio engine: music and effects, their pause and resume, and silence when
// no sound device opens. Each test runs in its own process (SDL is set up per process).
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/asset_root.h"
#include "engine/backends/sdl/sdl_mixer_audio.h"
#include "engine/log.h"

namespace {

// Writes a mono 16-bit WAV of a sine tone.
void write_wav(const std::string& path, double seconds) {
  const std::uint32_t rate = 22050;
  // Truncates to whole samples: 1.0 s gives 22050 and 0.5 s gives 11025.
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::int16_t> pcm(samples);
  for (std::uint32_t i = 0; i < samples; ++i)
    pcm[i] = static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
  std::ofstream out(path, std::ios::binary);
  // Both helpers write a value's bytes as they lie in memory, which is the order RIFF wants on a
  // little-endian host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out the 8 bytes up to and including itself: 4 for WAVE, 24 for the fmt
  // chunk and 8 for the data chunk's header make 36, then two bytes a sample. One second gives 36
  // + 44100 = 44136.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second, then bytes per sample frame and bits per sample; the three must agree with
  // the 16-bit mono data below.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  out.write(reinterpret_cast<const char*>(pcm.data()), samples * 2);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and process id keep tests running at the same time out of each other's
    // files.
    const auto dir =
        std::filesystem::path(::testing::TempDir()) /
        ("casebook-audio-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::set_asset_root(dir.string());
    write_wav((dir / "music.wav").string(), 1.0);
    write_wav((dir / "blip.wav").string(), 0.5);
    engine::set_log_sink([this](std::string_view line) { log_.emplace_back(line); });
  }
  // The sink holds this fixture's pointer, so it is replaced before log_ goes. A test's own audio
  // object is destroyed earlier, at the end of the test body, so anything it logs then still lands
  // in log_.
  void TearDown() override { engine::set_log_sink({}); }

  std::vector<std::string> log_;
};

TEST_F(AudioTest, MusicAndEffectsPlayPauseAndResume) {
  // Must come before open(): SDL takes the driver's name from the environment when audio starts.
  // The dummy driver needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::SdlMixerAudio audio;
  ASSERT_TRUE(audio.open());
  audio.play_background_music("music.wav", true);
  audio.set_background_music_volume(0.6f);
  audio.play_effect("blip.wav");
  audio.finish_loading();
  // Straight after start-up: a pause must not be lost to SDL_mixer's tick-count flag.
  audio.pause_background_music();
  audio.pause_all_effects();
  // SDL_mixer counts paused music and channels as playing, so this together with the paused check
  // tells a pause from a stop.
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // An argument of -1 reads the volume without changing it. 0.6 of 128 is 76.8, so the engine must
  // round: truncation would give 76.
  EXPECT_EQ(Mix_VolumeMusic(-1), 77);  // 0.6 of 128
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_EQ(Mix_Paused(-1), 1);
  audio.resume_background_music();
  audio.resume_all_effects();
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_EQ(Mix_Paused(-1), 0);
  // The streamed front() is evaluated only when the check fails, that is when log_ has a line.
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(AudioTest, MissingFilesWarnOnceAndPlayNothing) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::SdlMixerAudio audio;
  ASSERT_TRUE(audio.open());
  audio.play_effect("gone.mp3");
  audio.play_effect("gone.mp3");
  audio.play_background_music("gone-too.mp3", true);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  // Three failed plays give two lines, as the repeated effect adds none. The assertion ends the
  // test before an index could run past the end.
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[0], "warning: cannot load sound \"gone.mp3\": missing");
  EXPECT_EQ(log_[1], "warning: cannot load music \"gone-too.mp3\": missing");
}

TEST_F(AudioTest, WithoutASoundDeviceEveryCallIsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::SdlMixerAudio audio;
  EXPECT_FALSE(audio.open());
  audio.play_background_music("music.wav", true);
  audio.set_background_music_volume(1);
  audio.play_effect("blip.wav");
  audio.pause_background_music();
  audio.pause_all_effects();
  audio.resume_background_music();
  audio.resume_all_effects();
  // One line covers the failed open() and the seven calls after it.
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("playing silently"), std::string::npos) << log_[0];
}

}  // namespace
