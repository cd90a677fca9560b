// A particle effect read from a particle-definition plist (gravity or radius emitter).
// The effect stays in its parent after it has finished emitting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/pack/particle_definition.h"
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

// A system's particles a field per array, so that stepping or drawing them all is a run of
// plain loops the compiler vectorises: a particle is slot i of every array. Particles take
// slots at the end in birth order. One whose life is over leaves a gap (life <= 0) that the
// loops pass over; gaps at the front are dropped, the others closed when room runs out, so
// the living stay in birth order.
struct ParticleArrays {
  float *pos_x = nullptr, *pos_y = nullptr;
  float *start_x = nullptr, *start_y = nullptr;
  float *dir_x = nullptr, *dir_y = nullptr;
  float *radial_accel = nullptr, *tangential_accel = nullptr;
  float* color[4] = {};
  float* delta_color[4] = {};
  float *size = nullptr, *delta_size = nullptr;
  float *rotation = nullptr, *delta_rotation = nullptr;
  float* life = nullptr;
  float *angle = nullptr, *degrees_per_second = nullptr;
  float *radius = nullptr, *delta_radius = nullptr;
  std::size_t first = 0, end = 0;  // the slots in use, living or gaps
  std::size_t capacity = 0;
  // Past the last slot every array has this many more, holding numbers (zeros, or what an
  // old particle left), so that a loop may run on to a multiple of four slots.
  static constexpr std::size_t kPadding = 3;

  // Room for `slots` slots, none in use.
  void allocate(std::size_t slots);
  Particle get(std::size_t slot) const;
  void set(std::size_t slot, const Particle& p);
  // Drops the gaps before the first living particle.
  void drop_front_gaps();
  // Frees the slot after the last: moves the slots in use to the start, and closes the gaps
  // when that is not enough. False when every slot holds a living particle.
  bool make_room();

 private:
  static constexpr std::size_t kFields = 25;
  std::array<float**, kFields> fields();
  std::unique_ptr<float[]> storage_;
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
  // The living particles, oldest first (a copy, for tests and tools).
  std::vector<Particle> particles() const;
  std::size_t particle_count() const { return living_; }
  // Every slot: readers skip those with life <= 0.
  const ParticleArrays& arrays() const { return arrays_; }
  // Where a particle is drawn, in the parent's space.
  Point particle_position(const Particle& p) const;
  // True while emitting.
  bool active() const { return active_; }

  // The texture: from the cache (textureFileName) or decoded from the embedded data.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Whether the texture is the cache's (which decodes it again after a new surface) rather
  // than the system's own.
  bool texture_from_cache() const { return texture_ && !embedded_texture_; }

 private:
  void load(std::string_view file);
  void emit_one();
  // One step of every slot in use: its age, colour, size, spin and place; counts the living.
  void step(float step);

  std::string file_;
  ParticleDefinition def_;
  ParticleArrays arrays_;
  std::size_t living_ = 0;
  // Whether any particle may have a radial or tangential acceleration.
  bool accelerated_ = false;
  std::shared_ptr<Texture> texture_;
  bool embedded_texture_ = false;
  bool active_ = false;
  double emission_rate_ = 0;
  double emit_counter_ = 0;
  double elapsed_ = 0;
  std::uint32_t rng_ = 0;  // where the random sequence has come to
};

}  // namespace engine
