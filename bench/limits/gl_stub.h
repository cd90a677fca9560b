// What the stubbed GL entry points counted.
#pragma once

#include <cstddef>

namespace gl_stub {

struct Counters {
  std::size_t draw_calls = 0;
  std::size_t texture_binds = 0;
  std::size_t uploads = 0;
};
extern Counters counters;

}  // namespace gl_stub
