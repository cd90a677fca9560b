// A particle effect read from a particle-definition plist (gravity or radius emitter).
// The effect stays in its parent after it has finished emitting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/texture_cache.h"

namespace engine {

// The settings of a definition file.
struct ParticleDefinition {
  int max_particles = 0;
  double duration = -1;  // seconds of emission; -1 for ever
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
  std::string texture_data;  // base64, gzip-compressed or plain image bytes
};

// Reads a definition; false when the file is missing or not a particle plist.
bool read_particle_definition(const std::string& path, ParticleDefinition& out);

struct Particle {
  Point pos;    // relative to the emitter origin
  Point start;  // emitter position (parent space) at birth, for free particles
  Point dir;
  float radial_accel = 0, tangential_accel = 0;
  float color[4] = {}, delta_color[4] = {};
  float size = 0, delta_size = 0;
  float rotation = 0, delta_rotation = 0;
  float life = 0;
  float angle = 0, degrees_per_second = 0, radius = 0, delta_radius = 0;
};

class ParticleSystem : public Node {
 public:
  // An effect from a definition file under the asset root; one that cannot be read stays
  // empty and emits nothing.
  static std::unique_ptr<ParticleSystem> create(std::string_view file);
  ParticleSystem() : Node(NodeType::particles) { request_updates(); }
  ~ParticleSystem() override;

  const char* kind() const override { return "particles"; }
  void update(double dt) override;

  const std::string& file() const { return file_; }
  const ParticleDefinition& definition() const { return def_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Where a particle is drawn, in the parent's space.
  Point particle_position(const Particle& p) const;
  // True while emitting.
  bool active() const { return active_; }

  // The texture: from the cache (textureFileName) or decoded from the embedded data.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  void load(std::string_view file);
  void emit_one();
  float random_minus1_1();

  std::string file_;
  ParticleDefinition def_;
  std::vector<Particle> particles_;
  std::shared_ptr<Texture> texture_;
  bool embedded_texture_ = false;
  bool active_ = false;
  double emission_rate_ = 0;
  double emit_counter_ = 0;
  double elapsed_ = 0;
  std::uint32_t rng_ = 1;  // xorshift state, never 0
};

}  // namespace engine
