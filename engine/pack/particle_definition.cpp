/*
 * Reads a particle plist into a ParticleDefinition and unpacks the image that may be embedded in
 * it. The parser maps key names to XML nodes, then the num, f and str lambdas pull the fields from
 * that map. The first broken rule fills the shared string why, later lookups carry on, and the
 * file is refused at the end, when d is already partly written. The image's text is only copied
 * during parsing; decode_embedded_image takes it through base64, inflation and decode_png in that
 * order.
 */
#include "engine/pack/particle_definition.h"

#include <zlib.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>
#include <string_view>

#include "engine/pack/image_decode.h"
#include "engine/pack/pack_file.h"
#include "engine/pack/safe_text.h"

namespace engine {
namespace {

bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Decodes base64, skipping whitespace and padding; false on any other character.
bool decode_base64(std::string_view in, std::string& out) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  out.clear();
  out.reserve(in.size() / 4 * 3);
  int bits = 0, acc = 0;
  for (char c : in) {
    if (c == '=' || std::isspace(static_cast<unsigned char>(c))) continue;
    const int v = value(c);
    if (v < 0) return false;
    // Shifts in six bits per character and takes out a byte once eight are waiting: T and W give
    // 19 * 64 + 22 = 1238, and 1238 >> 4 = 77 is the letter M, with four bits left over. At most
    // 12 bits matter at a time, so the mask drops only spent ones and keeps the shift inside an
    // int.
    acc = ((acc << 6) | v) & 0xffffff;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  return true;
}

// Inflates gzip or zlib data into `out`, refusing more than kMaxEmbeddedImageBytes; data that
// is neither is handed on as it is.
bool maybe_inflate(std::string& data, std::string* error) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
  // gzip starts with 1f 8b and zlib's usual header with 78. A plain PNG starts with 89, so it
  // matches neither and passes through.
  const bool gzip = data.size() > 2 && byte(0) == 0x1f && byte(1) == 0x8b;
  const bool zlib = data.size() > 2 && byte(0) == 0x78;
  if (!gzip && !zlib) return true;
  z_stream z{};
  // 15 is the largest window, and the added 32 makes zlib detect a gzip or zlib header by itself.
  if (inflateInit2(&z, 15 + 32) != Z_OK) return fail(error, "cannot inflate");
  z.next_in = reinterpret_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buffer[16384];
  int status = Z_OK;
  // The size is tested after each buffer, so out passes the cap by at most 16384 bytes. Input that
  // ends early makes inflate return Z_BUF_ERROR once it can go no further, which ends the loop.
  while (status == Z_OK && out.size() <= kMaxEmbeddedImageBytes) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  inflateEnd(&z);
  if (out.size() > kMaxEmbeddedImageBytes) {
    return fail(error, "compressed data that inflates to over " +
                           std::to_string(kMaxEmbeddedImageBytes >> 20) + " MB");
  }
  if (status != Z_STREAM_END)
    return fail(error, std::string(gzip ? "gzip" : "zlib") + " data that does not inflate");
  data = std::move(out);
  return true;
}

// The allowed values of a number key.
struct Rule {
  double low, high;
  bool whole = false;  // an integer (a count or a code)
};

// GL blend factors a definition may name: zero, one, the source/destination colour and alpha
// factors, and the constant ones.
bool is_blend_factor(double v) {
  const int f = static_cast<int>(v);
  return f == 0 || f == 1 || (f >= 0x300 && f <= 0x308) || (f >= 0x8001 && f <= 0x8004);
}

}  // namespace

bool parse_particle_definition(const char* data, std::size_t size, ParticleDefinition& d,
                               std::string* error) {
  pugi::xml_document doc;
  if (!doc.load_buffer(data, size))
    return fail(error, "not a particle plist: the XML does not parse");
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) return fail(error, "not a particle plist: no <plist> with a top <dict>");
  std::map<std::string, pugi::xml_node, std::less<>> values;
  // Pairs each key with the node right after it; the nodes are handles into doc and last only as
  // long as it does. A repeated key keeps its last value, and a key with nothing after it gets a
  // null node, whose empty text num refuses.
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    values[k.text().get()] = k.next_sibling();

  std::string why;
  // A number key's value, or `fallback` when absent; a value that breaks its rule is recorded
  // in `why` (the first one only) and the file is refused.
  auto num = [&](const char* key, double fallback,
                 Rule rule = {-kMaxParticleMagnitude, kMaxParticleMagnitude}) {
    auto it = values.find(std::string_view(key));
    if (it == values.end()) return fallback;
    const char* text = it->second.text().get();
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // Leftover characters, as in 12px, refuse the value, and so does empty text, where strtod does
    // not move end.
    if (end == text || *end != '\0') {
      if (why.empty()) why = std::string(key) + " " + quoted(text, 40) + " is not a number";
      return fallback;
    }
    // strtod accepts nan and inf. A NaN has to be caught here because it compares false with both
    // bounds below.
    if (!std::isfinite(v)) {
      if (why.empty()) why = std::string(key) + " " + number_text(v) + " is not a finite number";
      return fallback;
    }
    if (v < rule.low || v > rule.high || (rule.whole && v != std::floor(v))) {
      if (why.empty()) {
        why = std::string(key) + " " + number_text(v) + " is out of range (" +
              (rule.whole ? "a whole number " : "") + number_text(rule.low) + " .. " +
              number_text(rule.high) + ")";
      }
      return fallback;
    }
    return v;
  };
  auto f = [&](const char* key, float fallback) { return static_cast<float>(num(key, fallback)); };
  auto str = [&](const char* key) {
    auto it = values.find(std::string_view(key));
    return it == values.end() ? std::string{} : std::string(it->second.text().get());
  };

  // Not marked whole, so 12.5 passes and the cast cuts it to 12.
  d.max_particles = static_cast<int>(num("maxParticles", 0, {0, kMaxParticles}));
  d.duration = num("duration", -1);
  const double emitter = num("emitterType", 0);
  if (why.empty() && emitter != 0 && emitter != 1)
    why = "emitterType is neither 0 (gravity) nor 1 (radius)";
  d.emitter_type = emitter == 1 ? 1 : 0;
  d.life =
      static_cast<float>(num("particleLifespan", 0, {kMinParticleLifespan, kMaxParticleLifespan}));
  d.life_var = static_cast<float>(
      num("particleLifespanVariance", 0, {-kMaxParticleLifespan, kMaxParticleLifespan}));
  d.angle = f("angle", 0);
  d.angle_var = f("angleVariance", 0);
  d.speed = f("speed", 0);
  d.speed_var = f("speedVariance", 0);
  d.gravity = {f("gravityx", 0), f("gravityy", 0)};
  d.radial_accel = f("radialAcceleration", 0);
  d.radial_accel_var = f("radialAccelVariance", 0);
  d.tangential_accel = f("tangentialAcceleration", 0);
  d.tangential_accel_var = f("tangentialAccelVariance", 0);
  d.source_var = {f("sourcePositionVariancex", 0), f("sourcePositionVariancey", 0)};
  d.start_size = f("startParticleSize", 0);
  d.start_size_var = f("startParticleSizeVariance", 0);
  d.end_size = f("finishParticleSize", -1);
  d.end_size_var = f("finishParticleSizeVariance", 0);
  const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
  for (int i = 0; i < 4; ++i) {
    auto key = [&](const char* prefix) { return std::string(prefix) + channels[i]; };
    // Colours fall back to what d already holds, as do the blend factors below, so d must come in
    // freshly made to get the defaults in the header.
    d.start_color[i] = f(key("startColor").c_str(), d.start_color[i]);
    d.start_color_var[i] = f(key("startColorVariance").c_str(), 0);
    d.end_color[i] = f(key("finishColor").c_str(), d.end_color[i]);
    d.end_color_var[i] = f(key("finishColorVariance").c_str(), 0);
  }
  d.start_spin = f("rotationStart", 0);
  d.start_spin_var = f("rotationStartVariance", 0);
  d.end_spin = f("rotationEnd", 0);
  d.end_spin_var = f("rotationEndVariance", 0);
  d.max_radius = f("maxRadius", 0);
  d.max_radius_var = f("maxRadiusVariance", 0);
  d.min_radius = f("minRadius", 0);
  d.min_radius_var = f("minRadiusVariance", 0);
  d.rotate_per_second = f("rotatePerSecond", 0);
  d.rotate_per_second_var = f("rotatePerSecondVariance", 0);
  d.position_type = static_cast<int>(num("positionType", 0, {0, 2, true}));
  for (auto [key, target] : {std::pair{"blendFuncSource", &d.blend_source},
                             std::pair{"blendFuncDestination", &d.blend_destination}}) {
    // The range alone would admit codes in the gaps, such as 2 or 0x309, so the factor is tested
    // as well. The range still has to come first: it keeps the cast to int in is_blend_factor
    // exact.
    const double v = num(key, *target, {0, 0x8004, true});
    if (why.empty() && !is_blend_factor(v))
      why = std::string(key) + " " + number_text(v) + " is not a GL blend factor";
    *target = static_cast<int>(v);
  }
  d.texture_file = str("textureFileName");
  d.texture_data = str("textureImageData");
  if (!why.empty()) return fail(error, why);
  // The other keys are optional, so an unrelated plist would otherwise be accepted as a definition
  // made of defaults.
  if (!values.contains("maxParticles")) return fail(error, "not a particle plist: no maxParticles");
  return true;
}

bool read_particle_definition(const std::string& folder, std::string_view name,
                              ParticleDefinition& out, std::string* error) {
  std::vector<std::uint8_t> bytes;
  if (!read_pack_file(folder, name, kMaxParticleFileBytes, bytes, error)) return false;
  return parse_particle_definition(reinterpret_cast<const char*>(bytes.data()), bytes.size(), out,
                                   error);
}

bool decode_embedded_image(const std::string& data, int& width, int& height,
                           std::vector<std::uint8_t>* pixels, std::string* error) {
  std::string bytes;
  if (!decode_base64(data, bytes)) return fail(error, "not base64");
  // Replaces bytes with the inflated data, or leaves them when they are not compressed. A null
  // pixels goes on to decode_png, which then only checks the image.
  if (!maybe_inflate(bytes, error)) return false;
  return decode_png(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), width,
                    height, pixels, error);
}

}  // namespace engine
