// Placeholder sounds: each effect a short tone pattern of its own, the music a loop whose
// every partial completes whole cycles in each note, so its end meets its start.
#include "assets/sounds.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

extern char** environ;

namespace casebook::assets {
namespace {

// One note: frequencies in Hz sounding together, from `start` for `length` seconds.
struct Note {
  double start;
  double length;
  std::vector<double> freqs;
  double sweep = 0;  // Hz per second of pitch glide
};

// The tone pattern of each effect.
const std::map<std::string, std::vector<Note>>& recipes() {
  static const std::map<std::string, std::vector<Note>> r{
      {"success.mp3", {{0, 0.12, {523}}, {0.12, 0.12, {659}}, {0.24, 0.3, {784, 1046}}}},
      {"touch.mp3", {{0, 0.07, {1200}}}},
      {"click 2.mp3", {{0, 0.05, {900}}, {0.08, 0.05, {1350}}}},
      {"Finger_Cut_Sond.mp3", {{0, 0.4, {900}, -1400}}},
      {"Change_Sound.mp3", {{0, 0.12, {880}}, {0.1, 0.25, {1320, 1760}}}},
      {"button_tap.mp3", {{0, 0.1, {600, 900}}}},
      {"jailsound.mp3", {{0, 0.8, {110, 233, 367, 512}}}},
      {"policeavechhe.mp3",
       {{0, 0.4, {700}}, {0.4, 0.4, {950}}, {0.8, 0.4, {700}}, {1.2, 0.4, {950}}}},
  };
  return r;
}

// Adds one note with a quick attack and an exponential decay.
void add_note(std::vector<double>& out, const Note& n) {
  const std::size_t first = std::size_t(n.start * kSampleRate);
  const std::size_t count = std::size_t(n.length * kSampleRate);
  if (out.size() < first + count) out.resize(first + count, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = double(i) / kSampleRate;
    const double env = std::min(1.0, t / 0.005) * std::exp(-3.0 * t / n.length);
    double v = 0;
    for (double f : n.freqs) {
      v += std::sin(2 * std::numbers::pi * (f * t + 0.5 * n.sweep * t * t));
    }
    out[first + i] += env * v / double(n.freqs.size());
  }
}

// Four seconds of eight half-second notes over a drone. Every frequency is a whole multiple
// of 2 Hz, so each note and the drone end on a whole cycle, and each note's envelope falls
// to zero at its ends: the last sample leads smoothly into the first.
std::vector<double> music_loop() {
  const int per_note = kSampleRate / 2;
  const std::array<double, 8> melody{220, 262, 294, 262, 330, 294, 262, 196};
  std::vector<double> out(std::size_t(per_note) * melody.size());
  for (std::size_t n = 0; n < melody.size(); ++n) {
    for (int i = 0; i < per_note; ++i) {
      const double t = double(i) / kSampleRate;
      const double env = std::sin(std::numbers::pi * i / per_note);
      out[n * per_note + i] = 0.5 * env * std::sin(2 * std::numbers::pi * melody[n] * t);
    }
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kSampleRate;
    out[i] += 0.25 * std::sin(2 * std::numbers::pi * 110 * t);
  }
  return out;
}

// A tone for a name without a recipe, its pitch taken from the name.
std::vector<Note> fallback(const std::string& name) {
  unsigned h = 0;
  for (unsigned char ch : name) h = h * 31 + ch;
  return {{0, 0.2, {400.0 + h % 800}}};
}

// Little-endian integers of the WAV header.
void put_u32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void put_u16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}

}  // namespace

std::vector<std::int16_t> synthesize(const std::string& name, bool music) {
  std::vector<double> mix;
  if (music) {
    mix = music_loop();
  } else {
    auto it = recipes().find(name);
    for (const Note& n : it != recipes().end() ? it->second : fallback(name)) add_note(mix, n);
  }
  std::vector<std::int16_t> samples(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    samples[i] = std::int16_t(std::lround(std::clamp(mix[i], -1.0, 1.0) * 0.6 * 32767));
  }
  return samples;
}

std::vector<std::uint8_t> encode_wav(const std::vector<std::int16_t>& samples) {
  const std::uint32_t data_bytes = std::uint32_t(samples.size() * 2);
  std::vector<std::uint8_t> b;
  b.reserve(44 + data_bytes);
  for (char ch : std::string("RIFF")) b.push_back(std::uint8_t(ch));
  put_u32(b, 36 + data_bytes);
  for (char ch : std::string("WAVEfmt ")) b.push_back(std::uint8_t(ch));
  put_u32(b, 16);
  put_u16(b, 1);  // PCM
  put_u16(b, 1);  // mono
  put_u32(b, kSampleRate);
  put_u32(b, kSampleRate * 2);
  put_u16(b, 2);
  put_u16(b, 16);
  for (char ch : std::string("data")) b.push_back(std::uint8_t(ch));
  put_u32(b, data_bytes);
  for (std::int16_t s : samples) put_u16(b, std::uint16_t(s));
  return b;
}

void run_lame(const std::filesystem::path& lame, const std::filesystem::path& wav_file,
              const std::filesystem::path& mp3_file) {
  run_program({lame.string(), "--quiet", "--nohist", "-m", "m", "-b", "96", wav_file.string(),
               mp3_file.string()});
}

void run_program(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot run " + args[0]);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("lost the " + args[0] + " process");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(args[0] + " failed on " + args.back());
  }
}

}  // namespace casebook::assets
