// Fuzzes the sim's script parser line by line: a line is refused with a reason, or gives a
// command whose numbers are finite and within their ranges (touch ids whole, each once); a
// refused line prints short, in whole characters.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/pack/safe_text.h"
#include "hosts/sim/script.h"

namespace {

void check(const std::string& line) {
  std::string why;
  const auto c = sim::parse_line(line, &why);
  const std::string shown = sim::printable(line);
  // Shown as whole UTF-8 characters, at most 80 of them and the "..." of a cut.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < shown.size(); ++characters) {
    const std::size_t n = engine::utf8_length(std::string_view(shown).substr(i));
    if (n == 0) __builtin_trap();
    i += n;
  }
  if (characters > 83) __builtin_trap();
  for (char ch : shown)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) __builtin_trap();
  if (!c) {
    if (why.empty()) __builtin_trap();
    return;
  }
  for (double v : c->numbers)
    if (!std::isfinite(v)) __builtin_trap();
  const auto& n = c->numbers;
  if ((c->name == "wait" || c->name == "frame") &&
      !(n.size() == 1 && n[0] >= 0 && n[0] <= sim::kMaxWait))
    __builtin_trap();
  if ((c->name == "tap" || c->name == "down" || c->name == "move" || c->name == "up") &&
      !(n.size() == 2 && std::abs(n[0]) <= sim::kMaxCoordinate &&
        std::abs(n[1]) <= sim::kMaxCoordinate))
    __builtin_trap();
  if ((c->name == "surface" || c->name == "start" || c->name == "resize") &&
      !(n.size() == 2 && n[0] >= 1 && n[0] <= sim::kMaxSurfaceSide && n[1] >= 1 &&
        n[1] <= sim::kMaxSurfaceSide))
    __builtin_trap();
  if (c->name == "touch") {
    const bool phase =
        c->text == "began" || c->text == "moved" || c->text == "ended" || c->text == "cancelled";
    if (!phase || n.empty() || n.size() % 3 != 0 || n.size() / 3 > sim::kMaxTouches)
      __builtin_trap();
    for (std::size_t i = 0; i < n.size(); i += 3) {
      if (!(n[i] >= 0 && n[i] <= sim::kMaxTouchId && n[i] == std::floor(n[i]))) __builtin_trap();
      if (!(std::abs(n[i + 1]) <= sim::kMaxCoordinate && std::abs(n[i + 2]) <= sim::kMaxCoordinate))
        __builtin_trap();
      for (std::size_t j = 0; j < i; j += 3)
        if (n[j] == n[i]) __builtin_trap();  // each id once
    }
  }
  if (c->name == "flag" && !(n.size() == 2 && n[0] >= 1 && n[0] <= 20 && (n[1] == 1 || n[1] == 2)))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  // The comparison includes the end, so empty input and the empty piece after a final newline are
  // checked too: "a\n" gives "a", then "", and start becomes 3, past the size of 2.
  while (start <= script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    check(script.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}
