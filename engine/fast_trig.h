// Trigonometry for particles, cheaper than the library's and as exact as a picture needs.
#pragma once

#include <cmath>
#include <numbers>

namespace engine {

// Sine and cosine of an angle in degrees, to within a few parts in ten million: the angle
// is brought to a quarter turn's multiple plus at most 45 degrees, and short series do the
// rest. Particles are aimed and turned with it, where the library's costs more than the
// particle's other work.
inline void sincos_degrees(float degrees, float& sine, float& cosine) {
  if (!(std::abs(degrees) < 1e6f)) {  // far out, or not a number: the library's own
    const float r = degrees * (std::numbers::pi_v<float> / 180.0f);
    sine = std::sin(r);
    cosine = std::cos(r);
    return;
  }
  const float turns = std::nearbyint(degrees * (1.0f / 90.0f));
  const float r = (degrees - turns * 90.0f) * (std::numbers::pi_v<float> / 180.0f);
  const float r2 = r * r;
  const float s = r * (1.0f - r2 * (1.0f / 6 - r2 * (1.0f / 120 - r2 * (1.0f / 5040))));
  const float c = 1.0f - r2 * (0.5f - r2 * (1.0f / 24 - r2 * (1.0f / 720 - r2 * (1.0f / 40320))));
  switch (static_cast<long>(turns) & 3) {
    case 0:
      sine = s, cosine = c;
      break;
    case 1:
      sine = c, cosine = -s;
      break;
    case 2:
      sine = -s, cosine = -c;
      break;
    default:
      sine = -c, cosine = s;
      break;
  }
}

}  // namespace engine
