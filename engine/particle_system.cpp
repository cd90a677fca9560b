#include "engine/particle_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/asset_root.h"
#include "engine/fast_trig.h"
#include "engine/image_generation.h"
#include "engine/log.h"
#include "engine/notifications.h"
#include "engine/vector_loops.h"

namespace engine {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Files refused so far, each warned about once: true when the whole definition was refused,
// false when only its embedded image was.
std::map<std::string, bool>& refused_files() {
  static std::map<std::string, bool> files;
  return files;
}

}  // namespace

std::array<float**, ParticleArrays::kFields> ParticleArrays::fields() {
  return {&pos_x,
          &pos_y,
          &start_x,
          &start_y,
          &dir_x,
          &dir_y,
          &radial_accel,
          &tangential_accel,
          &color[0],
          &color[1],
          &color[2],
          &color[3],
          &delta_color[0],
          &delta_color[1],
          &delta_color[2],
          &delta_color[3],
          &size,
          &delta_size,
          &rotation,
          &delta_rotation,
          &life,
          &angle,
          &degrees_per_second,
          &radius,
          &delta_radius};
}

void ParticleArrays::allocate(std::size_t slots) {
  const std::size_t stride = slots + kPadding;
  storage_.reset(new float[stride * kFields]());
  float* next = storage_.get();
  for (float** f : fields()) {
    *f = next;
    next += stride;
  }
  first = end = 0;
  capacity = slots;
}

Particle ParticleArrays::get(std::size_t i) const {
  Particle p;
  p.pos = {pos_x[i], pos_y[i]};
  p.start = {start_x[i], start_y[i]};
  p.dir = {dir_x[i], dir_y[i]};
  p.radial_accel = radial_accel[i];
  p.tangential_accel = tangential_accel[i];
  for (int c = 0; c < 4; ++c) {
    p.color[c] = color[c][i];
    p.delta_color[c] = delta_color[c][i];
  }
  p.size = size[i];
  p.delta_size = delta_size[i];
  p.rotation = rotation[i];
  p.delta_rotation = delta_rotation[i];
  p.life = life[i];
  p.angle = angle[i];
  p.degrees_per_second = degrees_per_second[i];
  p.radius = radius[i];
  p.delta_radius = delta_radius[i];
  return p;
}

void ParticleArrays::set(std::size_t i, const Particle& p) {
  pos_x[i] = p.pos.x;
  pos_y[i] = p.pos.y;
  start_x[i] = p.start.x;
  start_y[i] = p.start.y;
  dir_x[i] = p.dir.x;
  dir_y[i] = p.dir.y;
  radial_accel[i] = p.radial_accel;
  tangential_accel[i] = p.tangential_accel;
  for (int c = 0; c < 4; ++c) {
    color[c][i] = p.color[c];
    delta_color[c][i] = p.delta_color[c];
  }
  size[i] = p.size;
  delta_size[i] = p.delta_size;
  rotation[i] = p.rotation;
  delta_rotation[i] = p.delta_rotation;
  life[i] = p.life;
  angle[i] = p.angle;
  degrees_per_second[i] = p.degrees_per_second;
  radius[i] = p.radius;
  delta_radius[i] = p.delta_radius;
}

void ParticleArrays::drop_front_gaps() {
  while (first < end && !(life[first] > 0)) ++first;
  if (first == end) first = end = 0;
}

bool ParticleArrays::make_room() {
  if (end < capacity) return true;
  if (first > 0) {
    const std::size_t used = end - first;
    for (float** f : fields()) std::copy(*f + first, *f + end, *f);
    first = 0;
    end = used;
    return true;
  }
  // Every gap lies between living particles: squeeze them out, life last, as it says which
  // slots live.
  std::size_t kept = 0;
  for (float** f : fields()) {
    if (*f == life) continue;
    float* a = *f;
    kept = 0;
    for (std::size_t i = 0; i < end; ++i) {
      a[kept] = a[i];
      kept += life[i] > 0;
    }
  }
  kept = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const float l = life[i];
    life[kept] = l;
    kept += l > 0;
  }
  end = kept;
  return end < capacity;
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(std::string_view file) {
  auto p = std::make_unique<ParticleSystem>();
  p->load(file);
  return p;
}

void ParticleSystem::clear_refusals() {
  refused_files().clear();
}

ParticleSystem::~ParticleSystem() {
  NotificationCenter::get().remove_observer(this);
}

void ParticleSystem::load(std::string_view file) {
  // Each effect its own sequence: a mixed counter seeds it.
  static std::uint32_t seed = 0;
  std::uint32_t z = ++seed * 0x9e3779b9u;
  z = (z ^ (z >> 16)) * 0x85ebca6bu;
  z = (z ^ (z >> 13)) * 0xc2b2ae35u;
  rng_ = z ^ (z >> 16);
  file_ = std::string(file);
  const auto refused = refused_files().find(file_);
  if (refused != refused_files().end() && refused->second) return;
  std::string why;
  if (!read_particle_definition(asset_root(), file_, def_, &why)) {
    def_ = ParticleDefinition{};
    refused_files()[file_] = true;
    log("warning: cannot load particles \"%s\": %s", file_.c_str(), why.c_str());
    return;
  }
  if (def_.texture_file.empty() && def_.texture_data.empty() && refused == refused_files().end()) {
    refused_files()[file_] = false;
    log("warning: cannot load the image in particles \"%s\": names no textureFileName and "
        "embeds no textureImageData",
        file_.c_str());
  }
  if (!def_.texture_file.empty()) texture_ = TextureCache::get().load(def_.texture_file);
  if (!texture_ && !def_.texture_data.empty() && refused == refused_files().end()) {
    auto t = std::make_shared<Texture>();
    std::vector<std::uint8_t> pixels;
    if (decode_embedded_image(def_.texture_data, t->width, t->height, &pixels, &why)) {
      t->pixels = PixelBuffer(std::move(pixels));
      t->file = file_;
      t->generation = new_image_generation();
      texture_ = std::move(t);
      embedded_texture_ = true;
    } else {
      refused_files()[file_] = false;
      log("warning: cannot load the image in particles \"%s\": %s", file_.c_str(), why.c_str());
    }
  }
  if (embedded_texture_) {
    // The embedded image is kept in memory; a new GL surface only needs a new upload.
    NotificationCenter::get().add_observer(this, std::string(kEventComeToForeground), [this] {
      texture_->generation = new_image_generation();
    });
  }
  // Twice the most that live at once: the gaps left by the dead then seldom need closing.
  arrays_.allocate(2 * static_cast<std::size_t>(std::max(0, def_.max_particles)));
  accelerated_ = def_.radial_accel != 0 || def_.radial_accel_var != 0 ||
                 def_.tangential_accel != 0 || def_.tangential_accel_var != 0;
  emission_rate_ = def_.life > 0 ? def_.max_particles / def_.life : 0;
  active_ = def_.max_particles > 0;
}

namespace {

// A system's random sequence: a Weyl sequence, each step mixed by the finaliser of
// MurmurHash3. Draw k after a point hangs on nothing but k, so the draws of a particle are
// made in one loop, all at once.
constexpr std::uint32_t kWeylStep = 0x9e3779b9u;
// The most draws one particle takes.
constexpr int kDrawsPerParticle = 19;

// The draws after `at`, each an even step in [-1, 1) from the top 24 bits of its word.
CASEBOOK_WIDE_VECTORS void draw_ahead(std::uint32_t at, float out[kDrawsPerParticle]) {
  for (int k = 0; k < kDrawsPerParticle; ++k) {
    std::uint32_t z = at + static_cast<std::uint32_t>(k + 1) * kWeylStep;
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    z ^= z >> 16;
    out[k] = static_cast<float>(static_cast<std::int32_t>(z >> 8)) * (1.0f / 8388608.0f) - 1.0f;
  }
}

// A particle's draws, taken in order; the sequence moves on by as many as were taken.
class Draws {
 public:
  explicit Draws(std::uint32_t& at) : at_(at) { draw_ahead(at, values_); }
  ~Draws() { at_ += static_cast<std::uint32_t>(taken_) * kWeylStep; }
  Draws(const Draws&) = delete;
  Draws& operator=(const Draws&) = delete;
  float next() {
    assert(taken_ < kDrawsPerParticle);
    return values_[taken_++];
  }

 private:
  std::uint32_t& at_;
  float values_[kDrawsPerParticle];
  int taken_ = 0;
};

}  // namespace

std::vector<Particle> ParticleSystem::particles() const {
  std::vector<Particle> out;
  out.reserve(living_);
  for (std::size_t i = arrays_.first; i < arrays_.end; ++i)
    if (arrays_.life[i] > 0) out.push_back(arrays_.get(i));
  return out;
}

Point ParticleSystem::particle_position(const Particle& p) const {
  const Point origin = def_.position_type == 0 ? p.start : position();
  return {origin.x + p.pos.x * scale_x(), origin.y + p.pos.y * scale_y()};
}

void ParticleSystem::emit_one() {
  Draws draw(rng_);
  Particle p;
  p.life = std::max(0.0f, def_.life + def_.life_var * draw.next());
  if (p.life <= 0) return;
  const float per_second = 1.0f / p.life;  // changes over the whole life, per second
  p.pos = {def_.source_var.x * draw.next(), def_.source_var.y * draw.next()};
  p.start = position();
  for (int i = 0; i < 4; ++i) {
    float start =
        std::clamp(def_.start_color[i] + def_.start_color_var[i] * draw.next(), 0.0f, 1.0f);
    float end = std::clamp(def_.end_color[i] + def_.end_color_var[i] * draw.next(), 0.0f, 1.0f);
    p.color[i] = start;
    p.delta_color[i] = (end - start) * per_second;
  }
  p.size = std::max(0.0f, def_.start_size + def_.start_size_var * draw.next());
  if (def_.end_size >= 0) {
    float end = std::max(0.0f, def_.end_size + def_.end_size_var * draw.next());
    p.delta_size = (end - p.size) * per_second;
  }
  p.rotation = def_.start_spin + def_.start_spin_var * draw.next();
  float end_spin = def_.end_spin + def_.end_spin_var * draw.next();
  p.delta_rotation = (end_spin - p.rotation) * per_second;
  const float degrees = def_.angle + def_.angle_var * draw.next();
  if (def_.emitter_type == 0) {
    const float speed = def_.speed + def_.speed_var * draw.next();
    float sine = 0, cosine = 1;
    sincos_degrees(degrees, sine, cosine);
    p.dir = {cosine * speed, sine * speed};
    p.radial_accel = def_.radial_accel + def_.radial_accel_var * draw.next();
    p.tangential_accel = def_.tangential_accel + def_.tangential_accel_var * draw.next();
  } else {
    const float start_radius = def_.max_radius + def_.max_radius_var * draw.next();
    const float end_radius = def_.min_radius + def_.min_radius_var * draw.next();
    p.radius = start_radius;
    p.delta_radius = (end_radius - start_radius) * per_second;
    p.angle = static_cast<float>(degrees * kDegToRad);
    p.degrees_per_second = static_cast<float>(
        (def_.rotate_per_second + def_.rotate_per_second_var * draw.next()) * kDegToRad);
  }
  if (!arrays_.make_room()) return;
  arrays_.set(arrays_.end++, p);
  ++living_;
}

void ParticleSystem::update(double dt) {
  const float step = static_cast<float>(dt);
  if (active_ && emission_rate_ > 0) {
    const double rate = 1.0 / emission_rate_;
    emit_counter_ += dt;
    while (static_cast<int>(living_) < def_.max_particles && emit_counter_ > rate) {
      emit_one();
      emit_counter_ -= rate;
    }
    // Without a free slot the counter would pile up and burst later.
    if (static_cast<int>(living_) >= def_.max_particles) emit_counter_ = 0;
    elapsed_ += dt;
    if (def_.duration >= 0 && elapsed_ > def_.duration) active_ = false;
  }
  if (arrays_.first == arrays_.end) return;
  this->step(step);
  arrays_.drop_front_gaps();
}

// The steps run over every slot in use, gaps too (whose values no one reads), and on to a
// multiple of four slots (into the arrays' padding), in one loop without branches, so that
// it vectorises without odd slots to finish one by one.
namespace {

// One step of the slots' age, colour, size and spin, and with kMotion of their fall, pushed
// away from the origin and around it with kPushed. Returns the living among the first n; a
// gap keeps its life, so that it never comes back whatever the step.
template <bool kMotion, bool kPushed>
CASEBOOK_WIDE_VECTORS std::size_t step_slots(ParticleArrays& a, float step, Point g) {
  const std::size_t f = a.first, n = a.end - a.first;
  const std::size_t whole = (n + 3) & ~std::size_t{3};
  float* life = a.life + f;
  float* size = a.size + f;
  const float* delta_size = a.delta_size + f;
  float* rotation = a.rotation + f;
  const float* delta_rotation = a.delta_rotation + f;
  float* const colour[4] = {a.color[0] + f, a.color[1] + f, a.color[2] + f, a.color[3] + f};
  const float* const delta_colour[4] = {a.delta_color[0] + f, a.delta_color[1] + f,
                                        a.delta_color[2] + f, a.delta_color[3] + f};
  float* pos_x = a.pos_x + f;
  float* pos_y = a.pos_y + f;
  float* dir_x = a.dir_x + f;
  float* dir_y = a.dir_y + f;
  const float* radial_accel = a.radial_accel + f;
  const float* tangential_accel = a.tangential_accel + f;
  CASEBOOK_INDEPENDENT_ITERATIONS
  for (std::size_t i = 0; i < whole; ++i) {
    const float was = life[i];
    const float now = was - step;
    life[i] = was > 0 ? now : was;
    size[i] = std::max(0.0f, size[i] + delta_size[i] * step);
    rotation[i] += delta_rotation[i] * step;
    for (int c = 0; c < 4; ++c)
      colour[c][i] = std::clamp(colour[c][i] + delta_colour[c][i] * step, 0.0f, 1.0f);
    if (!kMotion) continue;
    if (kPushed) {
      const float x = pos_x[i], y = pos_y[i];
      const float ra = radial_accel[i], ta = tangential_accel[i];
      // The unit vector away from the origin (none at the origin), and a quarter turn of it.
      const float len = std::sqrt(x * x + y * y);
      const bool away = len > 0;
      const float divisor = away ? len : 1.0f;
      const float qx = x / divisor, qy = y / divisor;
      const float rx = away ? qx : 0.0f, ry = away ? qy : 0.0f;
      const float tx = -ry * ta, ty = rx * ta;
      const bool pushed = (ra != 0) | (ta != 0);
      dir_x[i] += (pushed ? rx * ra + tx + g.x : g.x) * step;
      dir_y[i] += (pushed ? ry * ra + ty + g.y : g.y) * step;
    } else {
      dir_x[i] += g.x * step;
      dir_y[i] += g.y * step;
    }
    pos_x[i] += dir_x[i] * step;
    pos_y[i] += dir_y[i] * step;
  }
  std::uint32_t living = 0;
  for (std::size_t i = 0; i < n; ++i) living += life[i] > 0;
  return living;
}

}  // namespace

void ParticleSystem::step(float step) {
  ParticleArrays& a = arrays_;
  if (def_.emitter_type != 0) {
    living_ = step_slots<false, false>(a, step, {});
    // The library's trigonometry, slot by slot: not worth it for gaps.
    for (std::size_t i = a.first; i < a.end; ++i) {
      if (!(a.life[i] > 0)) continue;
      a.angle[i] += a.degrees_per_second[i] * step;
      a.radius[i] += a.delta_radius[i] * step;
      a.pos_x[i] = -std::cos(a.angle[i]) * a.radius[i];
      a.pos_y[i] = -std::sin(a.angle[i]) * a.radius[i];
    }
  } else {
    living_ = accelerated_ ? step_slots<true, true>(a, step, def_.gravity)
                           : step_slots<true, false>(a, step, def_.gravity);
  }
}

}  // namespace engine
