// Particle definitions: a short golden burst and a trailing star sparkle.
#include "assets/particles.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "assets/manifest.h"

namespace casebook::assets {
namespace {

// One key and its value; integers are written as <integer>, the rest as <real>.
struct Value {
  // Written into the document as it stands, so it must be the exact key name and contain no XML
  // markup characters.
  std::string key;
  // Holds whole numbers as well, so that one list can carry both kinds; the flag below decides how
  // the value is written.
  double number;
  bool integer = false;
};

// The plist document holding `values` and the texture file name.
std::string render(const std::vector<Value>& values, const std::string& texture) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  // One entry, key and value together, has to fit in 159 characters. snprintf does not write past
  // the end, but a longer entry would be cut short and lose its closing tag.
  char line[160];
  for (const Value& v : values) {
    if (v.integer) {
      // The cast is needed because the format expects a long long and the number is stored as a
      // double.
      std::snprintf(line, sizeof line, "  <key>%s</key>\n  <integer>%lld</integer>\n",
                    v.key.c_str(), static_cast<long long>(v.number));
    } else {
      // Four decimals are kept, so 0.85 is written as 0.8500 and anything finer is rounded away.
      std::snprintf(line, sizeof line, "  <key>%s</key>\n  <real>%.4f</real>\n", v.key.c_str(),
                    v.number);
    }
    out += line;
  }
  // The texture name is the only string value, so it is added apart from the numeric list, and the
  // same text closes the dictionary and the document. The name is not escaped, so it must not
  // contain an ampersand or an angle bracket.
  out += "  <key>textureFileName</key>\n  <string>" + texture + "</string>\n</dict>\n</plist>\n";
  return out;
}

// Shared shape of both effects; the caller overrides what differs.
std::vector<Value> with(std::vector<std::pair<std::string, double>> numbers,
                        std::vector<std::pair<std::string, long long>> integers) {
  // The two argument lists settle the type of each value: a number such as 90 in the first list is
  // still written as a real, and only the second list yields integers. Nothing is merged, so a key
  // given twice would appear twice.
  std::vector<Value> values;
  // Integers go in first, so they stand at the head of the dictionary whatever the order of the
  // arguments.
  for (auto& [k, n] : integers) values.push_back({k, double(n), true});
  for (auto& [k, n] : numbers) values.push_back({k, n, false});
  return values;
}

}  // namespace

// Both definitions below give a value for each of these keys. A key added here has to be added to
// both of them as well.
const std::vector<std::string>& required_particle_keys() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls cost nothing.
  static const std::vector<std::string> keys{
      "maxParticles",       "duration",        "emitterType",
      "particleLifespan",   "angle",           "startParticleSize",
      "finishParticleSize", "startColorRed",   "startColorGreen",
      "startColorBlue",     "startColorAlpha", "finishColorRed",
      "finishColorGreen",   "finishColorBlue", "finishColorAlpha",
      "positionType"};
  return keys;
}

// These stand apart from the required keys. Both definitions set emitterType to 0 and rely on this
// group for their motion, with speeds of 160 and 40.
const std::vector<std::string>& gravity_particle_keys() {
  static const std::vector<std::string> keys{"speed", "gravityx", "gravityy"};
  return keys;
}

// The counterpart of the gravity keys. Both definitions still write these three, but as zero.
const std::vector<std::string>& radius_particle_keys() {
  static const std::vector<std::string> keys{"maxRadius", "minRadius", "rotatePerSecond"};
  return keys;
}

// The name must match exactly, with its extension. Each call builds the text anew from constants,
// so the same name gives the same document.
std::string particle_plist(const std::string& name) {
  // A variance spreads a value to both sides. The angle 90 with variance 180 covers -90 to 270,
  // one full turn, and speeds run from 100 to 220. A particle lives 0.4 to 0.8 s, so the last is
  // gone about 1.1 s after the start: 0.3 of emission and 0.8 of life. The downward gravity of 120
  // makes the burst sag, while the final alpha of 0 fades the particles out instead of letting
  // them vanish at once.
  if (name == "objfind3.plist") {
    // About 0.3 s of emission, 30 golden particles flying out in every direction.
    return render(with({{"duration", 0.3},
                        {"particleLifespan", 0.6},
                        {"particleLifespanVariance", 0.2},
                        {"angle", 90},
                        {"angleVariance", 180},
                        {"speed", 160},
                        {"speedVariance", 60},
                        {"gravityx", 0},
                        {"gravityy", -120},
                        {"radialAcceleration", 0},
                        {"radialAccelVariance", 0},
                        {"tangentialAcceleration", 0},
                        {"tangentialAccelVariance", 0},
                        {"sourcePositionVariancex", 8},
                        {"sourcePositionVariancey", 8},
                        {"startParticleSize", 26},
                        {"startParticleSizeVariance", 8},
                        {"finishParticleSize", 6},
                        {"finishParticleSizeVariance", 2},
                        {"startColorRed", 1},
                        {"startColorGreen", 0.85},
                        {"startColorBlue", 0.3},
                        {"startColorAlpha", 1},
                        {"startColorVarianceRed", 0},
                        {"startColorVarianceGreen", 0.1},
                        {"startColorVarianceBlue", 0.1},
                        {"startColorVarianceAlpha", 0},
                        {"finishColorRed", 1},
                        {"finishColorGreen", 0.5},
                        {"finishColorBlue", 0.1},
                        {"finishColorAlpha", 0},
                        {"finishColorVarianceRed", 0},
                        {"finishColorVarianceGreen", 0},
                        {"finishColorVarianceBlue", 0},
                        {"finishColorVarianceAlpha", 0},
                        {"rotationStart", 0},
                        {"rotationStartVariance", 90},
                        {"rotationEnd", 180},
                        {"rotationEndVariance", 90},
                        {"maxRadius", 0},
                        {"maxRadiusVariance", 0},
                        {"minRadius", 0},
                        {"rotatePerSecond", 0},
                        {"rotatePerSecondVariance", 0}},
                       {{"maxParticles", 30},
                        {"emitterType", 0},
                        {"positionType", 0},
                        {"blendFuncSource", 770},
                        {"blendFuncDestination", 1}}),
                  kBurstTexture);
  }
  // Slower and smaller than the burst: speeds run from 20 to 60 and sizes shrink from between 16
  // and 28 to between 2 and 6. Gravity is zero so that the sparkle does not fall, and the
  // tangential acceleration of 20 to 40 bends the paths into curves. With lives of 0.35 to 0.65 s
  // the last particle is gone about 1.65 s after the start. The positionType of 2, against 0 in
  // the burst, is what ties the particles to their emitter.
  if (name == "sine_star.plist") {
    // About 1 s of white-blue sparkle whose particles move with their emitter.
    return render(with({{"duration", 1.0},
                        {"particleLifespan", 0.5},
                        {"particleLifespanVariance", 0.15},
                        {"angle", 90},
                        {"angleVariance", 360},
                        {"speed", 40},
                        {"speedVariance", 20},
                        {"gravityx", 0},
                        {"gravityy", 0},
                        {"radialAcceleration", 0},
                        {"radialAccelVariance", 0},
                        {"tangentialAcceleration", 30},
                        {"tangentialAccelVariance", 10},
                        {"sourcePositionVariancex", 6},
                        {"sourcePositionVariancey", 6},
                        {"startParticleSize", 22},
                        {"startParticleSizeVariance", 6},
                        {"finishParticleSize", 4},
                        {"finishParticleSizeVariance", 2},
                        {"startColorRed", 0.9},
                        {"startColorGreen", 0.95},
                        {"startColorBlue", 1},
                        {"startColorAlpha", 1},
                        {"startColorVarianceRed", 0.1},
                        {"startColorVarianceGreen", 0.05},
                        {"startColorVarianceBlue", 0},
                        {"startColorVarianceAlpha", 0},
                        {"finishColorRed", 0.5},
                        {"finishColorGreen", 0.7},
                        {"finishColorBlue", 1},
                        {"finishColorAlpha", 0},
                        {"finishColorVarianceRed", 0},
                        {"finishColorVarianceGreen", 0},
                        {"finishColorVarianceBlue", 0},
                        {"finishColorVarianceAlpha", 0},
                        {"rotationStart", 0},
                        {"rotationStartVariance", 0},
                        {"rotationEnd", 360},
                        {"rotationEndVariance", 0},
                        {"maxRadius", 0},
                        {"maxRadiusVariance", 0},
                        {"minRadius", 0},
                        {"rotatePerSecond", 0},
                        {"rotatePerSecondVariance", 0}},
                       {{"maxParticles", 40},
                        {"emitterType", 0},
                        {"positionType", 2},
                        {"blendFuncSource", 770},
                        {"blendFuncDestination", 1}}),
                  kStarTexture);
  }
  // An unknown name stops the caller with the name in the message, where an empty document would
  // only show up later as a file that cannot be used.
  throw std::invalid_argument("no particle definition named " + name);
}

}  // namespace casebook::assets
