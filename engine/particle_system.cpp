#include "engine/particle_system.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <pugixml.hpp>

#include "engine/asset_root.h"
#include "engine/image_decode.h"
#include "engine/log.h"
#include "engine/notifications.h"

namespace engine {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Decodes base64, skipping whitespace; empty on malformed input.
std::string decode_base64(std::string_view in) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  int bits = 0, acc = 0;
  for (char c : in) {
    if (c == '=' || std::isspace(static_cast<unsigned char>(c))) continue;
    int v = value(c);
    if (v < 0) return {};
    acc = (acc << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  return out;
}

// Inflates gzip or zlib data; returns the input unchanged when it is not compressed.
std::string maybe_inflate(const std::string& in) {
  const bool gzip = in.size() > 2 && static_cast<unsigned char>(in[0]) == 0x1f &&
                    static_cast<unsigned char>(in[1]) == 0x8b;
  const bool zlib = in.size() > 2 && static_cast<unsigned char>(in[0]) == 0x78;
  if (!gzip && !zlib) return in;
  z_stream z{};
  if (inflateInit2(&z, 15 + 32) != Z_OK) return {};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  std::string out;
  char buffer[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  inflateEnd(&z);
  return status == Z_STREAM_END ? out : std::string{};
}

std::shared_ptr<Texture> texture_from_bytes(const std::string& bytes, const std::string& name) {
  auto t = std::make_shared<Texture>();
  if (!decode_png(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), t->width,
                  t->height, &t->pixels))
    return nullptr;
  t->file = name;
  t->generation = 1;
  return t;
}

}  // namespace

bool read_particle_definition(const std::string& path, ParticleDefinition& d) {
  pugi::xml_document doc;
  if (path.empty() || !doc.load_file(path.c_str())) return false;
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) return false;
  std::map<std::string, pugi::xml_node> values;
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    values[k.text().get()] = k.next_sibling();
  if (!values.contains("maxParticles")) return false;
  auto num = [&](const char* key, float fallback) {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second.text().as_float(fallback);
  };
  auto str = [&](const char* key) {
    auto it = values.find(key);
    return it == values.end() ? std::string{} : std::string(it->second.text().get());
  };
  d.max_particles = static_cast<int>(num("maxParticles", 0));
  d.duration = num("duration", -1);
  d.emitter_type = static_cast<int>(num("emitterType", 0));
  d.life = num("particleLifespan", 0);
  d.life_var = num("particleLifespanVariance", 0);
  d.angle = num("angle", 0);
  d.angle_var = num("angleVariance", 0);
  d.speed = num("speed", 0);
  d.speed_var = num("speedVariance", 0);
  d.gravity = {num("gravityx", 0), num("gravityy", 0)};
  d.radial_accel = num("radialAcceleration", 0);
  d.radial_accel_var = num("radialAccelVariance", 0);
  d.tangential_accel = num("tangentialAcceleration", 0);
  d.tangential_accel_var = num("tangentialAccelVariance", 0);
  d.source_var = {num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0)};
  d.start_size = num("startParticleSize", 0);
  d.start_size_var = num("startParticleSizeVariance", 0);
  d.end_size = num("finishParticleSize", -1);
  d.end_size_var = num("finishParticleSizeVariance", 0);
  const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
  for (int i = 0; i < 4; ++i) {
    auto key = [&](const char* prefix) { return std::string(prefix) + channels[i]; };
    d.start_color[i] = num(key("startColor").c_str(), d.start_color[i]);
    d.start_color_var[i] = num(key("startColorVariance").c_str(), 0);
    d.end_color[i] = num(key("finishColor").c_str(), d.end_color[i]);
    d.end_color_var[i] = num(key("finishColorVariance").c_str(), 0);
  }
  d.start_spin = num("rotationStart", 0);
  d.start_spin_var = num("rotationStartVariance", 0);
  d.end_spin = num("rotationEnd", 0);
  d.end_spin_var = num("rotationEndVariance", 0);
  d.max_radius = num("maxRadius", 0);
  d.max_radius_var = num("maxRadiusVariance", 0);
  d.min_radius = num("minRadius", 0);
  d.min_radius_var = num("minRadiusVariance", 0);
  d.rotate_per_second = num("rotatePerSecond", 0);
  d.rotate_per_second_var = num("rotatePerSecondVariance", 0);
  d.position_type = static_cast<int>(num("positionType", 0));
  d.blend_source = static_cast<int>(num("blendFuncSource", 770));
  d.blend_destination = static_cast<int>(num("blendFuncDestination", 771));
  d.texture_file = str("textureFileName");
  d.texture_data = str("textureImageData");
  return true;
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(std::string_view file) {
  auto p = std::make_unique<ParticleSystem>();
  p->load(file);
  return p;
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
  if (!read_particle_definition(asset_path(file), def_)) {
    log("warning: cannot load particles \"%s\"", file_.c_str());
    return;
  }
  if (!def_.texture_file.empty()) texture_ = TextureCache::get().load(def_.texture_file);
  if (!texture_ && !def_.texture_data.empty()) {
    texture_ = texture_from_bytes(maybe_inflate(decode_base64(def_.texture_data)), file_);
    embedded_texture_ = texture_ != nullptr;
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
  p.pos = {def_.source_var.x * random_minus1_1(), def_.source_var.y * random_minus1_1()};
  p.start = position();
  for (int i = 0; i < 4; ++i) {
    float start =
        std::clamp(def_.start_color[i] + def_.start_color_var[i] * random_minus1_1(), 0.0f, 1.0f);
    float end =
        std::clamp(def_.end_color[i] + def_.end_color_var[i] * random_minus1_1(), 0.0f, 1.0f);
    p.color[i] = start;
    p.delta_color[i] = (end - start) / p.life;
  }
  p.size = std::max(0.0f, def_.start_size + def_.start_size_var * random_minus1_1());
  if (def_.end_size >= 0) {
    float end = std::max(0.0f, def_.end_size + def_.end_size_var * random_minus1_1());
    p.delta_size = (end - p.size) / p.life;
  }
  p.rotation = def_.start_spin + def_.start_spin_var * random_minus1_1();
  float end_spin = def_.end_spin + def_.end_spin_var * random_minus1_1();
  p.delta_rotation = (end_spin - p.rotation) / p.life;
  const float a = static_cast<float>((def_.angle + def_.angle_var * random_minus1_1()) * kDegToRad);
  if (def_.emitter_type == 0) {
    const float speed = def_.speed + def_.speed_var * random_minus1_1();
    p.dir = {std::cos(a) * speed, std::sin(a) * speed};
    p.radial_accel = def_.radial_accel + def_.radial_accel_var * random_minus1_1();
    p.tangential_accel = def_.tangential_accel + def_.tangential_accel_var * random_minus1_1();
  } else {
    const float start_radius = def_.max_radius + def_.max_radius_var * random_minus1_1();
    const float end_radius = def_.min_radius + def_.min_radius_var * random_minus1_1();
    p.radius = start_radius;
    p.delta_radius = (end_radius - start_radius) / p.life;
    p.angle = a;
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
