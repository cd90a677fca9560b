// A particle effect read from a particle-definition plist (gravity or radius emitter).
// The effect stays in its parent after it has finished emitting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/particle_definition.h"
#include "engine/texture_cache.h"

namespace engine {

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
  // A file that is refused warns once, naming what is wrong, and is not read again.
  static std::unique_ptr<ParticleSystem> create(std::string_view file);
  // Forgets which files were refused (tests).
  static void clear_refusals();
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
