// Fuzzes the particle reader with its embedded image, then plays what it accepts: a file is
// refused with a reason, or gives numbers in range, and an effect whose particles stay
// finite with colours in 0..1.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/asset_root.h"
#include "engine/log.h"
#include "engine/pack/image_decode.h"
#include "engine/pack/particle_definition.h"
#include "engine/particle_system.h"

namespace {

bool finite(float v) {
  return std::isfinite(v);
}

// The folder the effect's file is written to, made once per process.
const std::string& folder() {
  static const std::string dir = [] {
    const auto d = std::filesystem::temp_directory_path() /
                   ("casebook-particle-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    engine::set_asset_root(d.string());
    engine::set_log_sink([](std::string_view) {});
    return d.string();
  }();
  return dir;
}

void play(const char* data, std::size_t size) {
  const std::string file = folder() + "/fx.plist";
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  engine::ParticleSystem::clear_refusals();
  auto p = engine::ParticleSystem::create("fx.plist");
  p->set_position({512, 384});
  for (int frame = 0; frame < 60; ++frame) {
    if (frame == 20) p->set_position({100, 700});
    p->update(1.0 / 60);
    if (p->particles().size() > std::size_t(engine::kMaxParticles)) __builtin_trap();
    for (const engine::Particle& q : p->particles()) {
      const engine::Point at = p->particle_position(q);
      if (!finite(at.x) || !finite(at.y) || !finite(q.size) || !finite(q.rotation))
        __builtin_trap();
      for (float c : q.color)
        if (!(c >= 0 && c <= 1)) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  engine::ParticleDefinition d;
  std::string error;
  if (!engine::parse_particle_definition(text, size, d, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (d.max_particles < 0 || d.max_particles > engine::kMaxParticles) __builtin_trap();
  // The lifespan is held as a float: the floor too, for the comparison.
  if (d.life != 0 && !(d.life >= static_cast<float>(engine::kMinParticleLifespan)))
    __builtin_trap();
  if (!finite(d.speed) || !finite(d.gravity.x) || !finite(d.start_size)) __builtin_trap();
  if (!d.texture_data.empty()) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (engine::decode_embedded_image(d.texture_data, w, h, &pixels, &error)) {
      if (pixels.size() != std::size_t(w) * std::size_t(h) * 4) __builtin_trap();
    } else if (error.empty()) {
      __builtin_trap();
    }
  }
  // Playing a large effect costs much per input; its maths are the same as a small one's.
  if (d.max_particles <= 1000) play(text, size);
  return 0;
}
