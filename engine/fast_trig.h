// Trigonometry for particles, cheaper than the library's and as exact as a picture needs.
#pragma once

#include <cmath>
#include <numbers>

namespace engine {

// Sine and cosine of an angle in degrees below 1e6 in size, to within a few parts in ten
// million: the angle is brought to a quarter turn's multiple plus at most 45 degrees, and
// short series do the rest. Without branches, so that a loop over many angles vectorises.
inline void sincos_degrees_near(float degrees, float& sine, float& cosine) {
  // Rounds to the nearest whole number of quarter turns, ties to even, as nearbyint does;
  // adding and taking away 1.5 * 2^23 leaves no fraction to a float of that size.
  constexpr float kRound = 12582912.0f;
  const float turns = (degrees * (1.0f / 90.0f) + kRound) - kRound;
  const float r = (degrees - turns * 90.0f) * (std::numbers::pi_v<float> / 180.0f);
  const float r2 = r * r;
  const float s = r * (1.0f - r2 * (1.0f / 6 - r2 * (1.0f / 120 - r2 * (1.0f / 5040))));
  const float c = 1.0f - r2 * (0.5f - r2 * (1.0f / 24 - r2 * (1.0f / 720 - r2 * (1.0f / 40320))));
  // Quarter turns 0 to 3: (s, c), (c, -s), (-s, -c), (-c, s).
  const int quarter = static_cast<int>(turns) & 3;
  const bool odd = (quarter & 1) != 0;
  const float a = odd ? c : s, b = odd ? s : c;
  sine = (quarter & 2) != 0 ? -a : a;
  cosine = ((quarter + 1) & 2) != 0 ? -b : b;
}

// The same for any angle: far out, or not a number, the library's own.
inline void sincos_degrees(float degrees, float& sine, float& cosine) {
  if (!(std::abs(degrees) < 1e6f)) {
    const float r = degrees * (std::numbers::pi_v<float> / 180.0f);
    sine = std::sin(r);
    cosine = std::cos(r);
    return;
  }
  sincos_degrees_near(degrees, sine, cosine);
}

}  // namespace engine
