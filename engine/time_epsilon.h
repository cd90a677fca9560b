// Frame times are sums of 1/60 s: a timed step within this margin of its end counts as ended.
#pragma once

namespace engine {

inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
