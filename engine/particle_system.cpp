#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/asset_root.h"
#include "engine/fast_trig.h"
#include "engine/log.h"
#include "engine/notifications.h"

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
  rng_ = (z ^ (z >> 16)) | 1u;
  file_ = std::string(file);
  const auto refused = refused_files().find(file_);
  if (refused != refused_files().end() && refused->second) return;
  std::string why;
  if (!read_particle_definition(asset_path(file), def_, &why)) {
    def_ = ParticleDefinition{};
    refused_files()[file_] = true;
    log("warning: cannot load particles \"%s\": %s", file_.c_str(), why.c_str());
    return;
  }
  if (!def_.texture_file.empty()) texture_ = TextureCache::get().load(def_.texture_file);
  if (!texture_ && !def_.texture_data.empty() && refused == refused_files().end()) {
    auto t = std::make_shared<Texture>();
    std::vector<std::uint8_t> pixels;
    if (decode_embedded_image(def_.texture_data, t->width, t->height, &pixels, &why)) {
      t->pixels = PixelBuffer(std::move(pixels));
      t->file = file_;
      t->generation = 1;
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
      texture_->gl_name = 0;
      ++texture_->generation;
    });
  }
  particles_.reserve(static_cast<std::size_t>(std::max(0, def_.max_particles)));
  emission_rate_ = def_.life > 0 ? def_.max_particles / def_.life : 0;
  active_ = def_.max_particles > 0;
}

float ParticleSystem::random_minus1_1() {
  // xorshift32; its top 24 bits as an even step in [-1, 1).
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) * (1.0f / 8388608.0f) - 1.0f;
}

Point ParticleSystem::particle_position(const Particle& p) const {
  const Point origin = def_.position_type == 0 ? p.start : position();
  return {origin.x + p.pos.x * scale_x(), origin.y + p.pos.y * scale_y()};
}

void ParticleSystem::emit_one() {
  Particle p;
  p.life = std::max(0.0f, def_.life + def_.life_var * random_minus1_1());
  if (p.life <= 0) return;
  const float per_second = 1.0f / p.life;  // changes over the whole life, per second
  p.pos = {def_.source_var.x * random_minus1_1(), def_.source_var.y * random_minus1_1()};
  p.start = position();
  for (int i = 0; i < 4; ++i) {
    float start =
        std::clamp(def_.start_color[i] + def_.start_color_var[i] * random_minus1_1(), 0.0f, 1.0f);
    float end =
        std::clamp(def_.end_color[i] + def_.end_color_var[i] * random_minus1_1(), 0.0f, 1.0f);
    p.color[i] = start;
    p.delta_color[i] = (end - start) * per_second;
  }
  p.size = std::max(0.0f, def_.start_size + def_.start_size_var * random_minus1_1());
  if (def_.end_size >= 0) {
    float end = std::max(0.0f, def_.end_size + def_.end_size_var * random_minus1_1());
    p.delta_size = (end - p.size) * per_second;
  }
  p.rotation = def_.start_spin + def_.start_spin_var * random_minus1_1();
  float end_spin = def_.end_spin + def_.end_spin_var * random_minus1_1();
  p.delta_rotation = (end_spin - p.rotation) * per_second;
  const float degrees = def_.angle + def_.angle_var * random_minus1_1();
  if (def_.emitter_type == 0) {
    const float speed = def_.speed + def_.speed_var * random_minus1_1();
    float sine = 0, cosine = 1;
    sincos_degrees(degrees, sine, cosine);
    p.dir = {cosine * speed, sine * speed};
    p.radial_accel = def_.radial_accel + def_.radial_accel_var * random_minus1_1();
    p.tangential_accel = def_.tangential_accel + def_.tangential_accel_var * random_minus1_1();
  } else {
    const float start_radius = def_.max_radius + def_.max_radius_var * random_minus1_1();
    const float end_radius = def_.min_radius + def_.min_radius_var * random_minus1_1();
    p.radius = start_radius;
    p.delta_radius = (end_radius - start_radius) * per_second;
    p.angle = static_cast<float>(degrees * kDegToRad);
    p.degrees_per_second = static_cast<float>(
        (def_.rotate_per_second + def_.rotate_per_second_var * random_minus1_1()) * kDegToRad);
  }
  particles_.push_back(p);
}

void ParticleSystem::update(double dt) {
  const float step = static_cast<float>(dt);
  if (active_ && emission_rate_ > 0) {
    const double rate = 1.0 / emission_rate_;
    emit_counter_ += dt;
    while (static_cast<int>(particles_.size()) < def_.max_particles && emit_counter_ > rate) {
      emit_one();
      emit_counter_ -= rate;
    }
    // Without a free slot the counter would pile up and burst later.
    if (static_cast<int>(particles_.size()) >= def_.max_particles) emit_counter_ = 0;
    elapsed_ += dt;
    if (def_.duration >= 0 && elapsed_ > def_.duration) active_ = false;
  }
  // One pass steps the living and closes the gaps of the dead, keeping their order.
  const bool gravity = def_.emitter_type == 0;
  const Point g = def_.gravity;
  std::size_t kept = 0;
  for (std::size_t i = 0, n = particles_.size(); i < n; ++i) {
    Particle& p = particles_[i];
    p.life -= step;
    if (p.life <= 0) continue;
    if (gravity) {
      if (p.radial_accel != 0 || p.tangential_accel != 0) {
        Point radial{0, 0};
        const float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
        if (len > 0) radial = {p.pos.x / len, p.pos.y / len};
        const Point tangential{-radial.y * p.tangential_accel, radial.x * p.tangential_accel};
        p.dir.x += (radial.x * p.radial_accel + tangential.x + g.x) * step;
        p.dir.y += (radial.y * p.radial_accel + tangential.y + g.y) * step;
      } else {
        p.dir.x += g.x * step;
        p.dir.y += g.y * step;
      }
      p.pos.x += p.dir.x * step;
      p.pos.y += p.dir.y * step;
    } else {
      p.angle += p.degrees_per_second * step;
      p.radius += p.delta_radius * step;
      p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    for (int c = 0; c < 4; ++c)
      p.color[c] = std::clamp(p.color[c] + p.delta_color[c] * step, 0.0f, 1.0f);
    p.size = std::max(0.0f, p.size + p.delta_size * step);
    p.rotation += p.delta_rotation * step;
    if (kept != i) particles_[kept] = p;
    ++kept;
  }
  particles_.resize(kept);
}

}  // namespace engine
