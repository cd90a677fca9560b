// The settings of a particle-definition plist, read and checked: one validation for the game
// and the pack checker. A file that breaks a rule is refused whole, with the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace engine {

// Bounds of what a definition may ask for.
inline constexpr int kMaxParticles = 10000;           // alive at once in one effect
inline constexpr double kMinParticleLifespan = 0.01;  // seconds; bounds the emission rate
inline constexpr double kMaxParticleLifespan = 1000;  // seconds
inline constexpr double kMaxParticleMagnitude = 1e6;  // any other number, either sign
inline constexpr std::size_t kMaxParticleFileBytes = 8u << 20;
inline constexpr std::size_t kMaxEmbeddedImageBytes = 16u << 20;  // once inflated

struct ParticleDefinition {
  int max_particles = 0;
  double duration = -1;  // seconds of emission; negative for ever
  int emitter_type = 0;  // 0 gravity, 1 radius
  float life = 0, life_var = 0;
  float angle = 0, angle_var = 0;  // degrees, counter-clockwise from +x
  float speed = 0, speed_var = 0;
  Point gravity;
  float radial_accel = 0, radial_accel_var = 0;
  float tangential_accel = 0, tangential_accel_var = 0;
  Point source_var;
  float start_size = 0, start_size_var = 0, end_size = -1, end_size_var = 0;
  float start_color[4] = {1, 1, 1, 1}, start_color_var[4] = {};
  float end_color[4] = {1, 1, 1, 0}, end_color_var[4] = {};
  float start_spin = 0, start_spin_var = 0, end_spin = 0, end_spin_var = 0;
  float max_radius = 0, max_radius_var = 0, min_radius = 0, min_radius_var = 0;
  float rotate_per_second = 0, rotate_per_second_var = 0;
  int position_type = 0;                            // 0 free, 1 relative, 2 grouped
  int blend_source = 770, blend_destination = 771;  // GL blend factors
  std::string texture_file;
  std::string texture_data;  // base64 of gzip- or zlib-compressed or plain PNG bytes
};

// Reads a definition from a file's bytes; false, with `error` saying what is wrong, when it
// is not a particle plist or a number is not a finite number within its range.
bool parse_particle_definition(const char* data, std::size_t size, ParticleDefinition& out,
                               std::string* error = nullptr);

// Reads the definition file `name` of the pack in `folder` (as read_pack_file does, at most
// kMaxParticleFileBytes) and parses it as parse_particle_definition does.
bool read_particle_definition(const std::string& folder, std::string_view name,
                              ParticleDefinition& out, std::string* error = nullptr);

// Decodes embedded image data (base64, then gzip or zlib when compressed, then PNG) to RGBA8;
// false, with `error` saying why, when the data is not base64, does not inflate within
// kMaxEmbeddedImageBytes, or is not a PNG that decode_png takes.
bool decode_embedded_image(const std::string& data, int& width, int& height,
                           std::vector<std::uint8_t>* pixels, std::string* error = nullptr);

}  // namespace engine
