/*
 * Places the picture on the surface and filters touches by it. fit() must run first with the
 * current size; TouchGate then asks on_picture() whether a new touch counts, remembers its id, and
 * moves its events into picture pixels with to_picture().
 */
#include "hosts/common/letterbox.h"

#include <algorithm>

namespace hostcommon {

void Letterbox::fit(int surface_w, int surface_h, bool stretch) {
  surface_w_ = std::max(1, surface_w);
  surface_h_ = std::max(1, surface_h);
  if (stretch) {
    picture_ = {0, 0, surface_w_, surface_h_};
    return;
  }
  // 4:3 in whole pixels, rounded to the nearest: bars left and right on a wide surface,
  // above and below on a tall one.
  const long long w = surface_w_, h = surface_h_;
  int pw = 0, ph = 0;
  // Compares w/h with 4/3 by cross-multiplying, in long long so that large sides cannot overflow.
  if (w * 3 <= h * 4) {
    pw = surface_w_;
    ph = static_cast<int>(std::max(1LL, (w * 3 + 2) / 4));
  } else {
    ph = surface_h_;
    // Adding 1 before dividing by 3 rounds to nearest: 1920 by 1080 gives a width of 1440 and bars
    // of 240.
    pw = static_cast<int>(std::max(1LL, (h * 4 + 1) / 3));
  }
  // When the leftover is odd, the extra pixel goes to the right or bottom bar.
  picture_ = {(surface_w_ - pw) / 2, (surface_h_ - ph) / 2, pw, ph};
}

bool Letterbox::on_picture(float x, float y) const {
  return x >= static_cast<float>(picture_.x) && x <= static_cast<float>(picture_.x + picture_.w) &&
         y >= static_cast<float>(picture_.y) && y <= static_cast<float>(picture_.y + picture_.h);
}

void Letterbox::to_picture(float& x, float& y) const {
  x = std::clamp(x - static_cast<float>(picture_.x), 0.0f, static_cast<float>(picture_.w));
  y = std::clamp(y - static_cast<float>(picture_.y), 0.0f, static_cast<float>(picture_.h));
}

bool TouchGate::pass(Phase phase, int id, float& x, float& y, const Letterbox& box) {
  if (phase == Phase::began) {
    // A touch id that lands again without having ended starts over.
    held_.erase(id);
    if (!box.on_picture(x, y)) return false;
    held_.insert(id);
  } else {
    const auto it = held_.find(id);
    if (it == held_.end()) return false;
    // The id is released here, yet the end event still goes on with its position converted.
    if (phase == Phase::ended) held_.erase(it);
  }
  box.to_picture(x, y);
  return true;
}

bool TouchGate::pass(hosts::HostCommand& c, const Letterbox& box) {
  using Kind = hosts::HostCommand::Kind;
  switch (c.kind) {
    case Kind::touch_began:
      return pass(Phase::began, c.id, c.x, c.y, box);
    case Kind::touch_moved:
      return pass(Phase::moved, c.id, c.x, c.y, box);
    case Kind::touch_ended:
    // A cancelled touch releases its id just as an ended one does.
    case Kind::touch_cancelled:
      return pass(Phase::ended, c.id, c.x, c.y, box);
    default:
      return true;
  }
}

}  // namespace hostcommon
