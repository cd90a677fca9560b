/*
 * Changes a node's position, scale, opacity, rotation or visibility over time. start() binds the
 * node and resets the clock; each advance(dt) then turns the elapsed time into a fraction from 0
 * to 1 for update() and returns the time it did not need. Sequence hands that leftover to its next
 * step and RepeatForever to its next round, so chains keep their timing whatever the frame length.
 * start() must come before advance(), and the node must outlive the running action, which keeps a
 * plain pointer to it.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/time_epsilon.h"

namespace engine {
namespace {

// The start point is read in start(), not at construction, so a move inside a sequence begins
// where the earlier steps left the node. From x 100 to 300, t 0.25 gives 150.
class MoveTo final : public IntervalAction {
 public:
  MoveTo(double d, Point to) : IntervalAction(d), to_(to) {}
  void start(Node& target) override {
    IntervalAction::start(target);
    from_ = target.position();
  }

 protected:
  void update(double t) override {
    target_->set_position({static_cast<float>(from_.x + (to_.x - from_.x) * t),
                           static_cast<float>(from_.y + (to_.y - from_.y) * t)});
  }

 private:
  Point to_, from_;
};

// Like MoveTo, it reads its starting scale in start(), and each axis runs on its own: from 1 to
// 1.5, t 0.5 gives 1.25.
class ScaleTo final : public IntervalAction {
 public:
  ScaleTo(double d, float sx, float sy) : IntervalAction(d), to_x_(sx), to_y_(sy) {}
  void start(Node& target) override {
    IntervalAction::start(target);
    from_x_ = target.scale_x();
    from_y_ = target.scale_y();
  }

 protected:
  void update(double t) override {
    target_->set_scale(static_cast<float>(from_x_ + (to_x_ - from_x_) * t),
                       static_cast<float>(from_y_ + (to_y_ - from_y_) * t));
  }

 private:
  float to_x_, to_y_, from_x_ = 1, from_y_ = 1;
};

// Ignores the node's present opacity: fading in runs from 0 to 255, fading out from 255 to 0.
class Fade final : public IntervalAction {
 public:
  Fade(double d, bool in) : IntervalAction(d), in_(in) {}
  // A fade shows its first level as soon as it starts.
  void start(Node& target) override {
    IntervalAction::start(target);
    update(0);
  }

 protected:
  void update(double t) override {
    double level = in_ ? t : 1.0 - t;
    // level stays within 0 to 1, so the result fits the byte; half way, 127.5 rounds to 128.
    target_->set_opacity(static_cast<std::uint8_t>(std::lround(255.0 * level)));
  }

 private:
  bool in_;
};

// The turn is relative to the rotation found at start(), so repeats add up: 90 degrees from 30
// ends at 120, and the next round at 210.
class RotateBy final : public IntervalAction {
 public:
  RotateBy(double d, float degrees) : IntervalAction(d), degrees_(degrees) {}
  void start(Node& target) override {
    IntervalAction::start(target);
    from_ = target.rotation();
  }

 protected:
  void update(double t) override {
    target_->set_rotation(static_cast<float>(from_ + degrees_ * t));
  }

 private:
  float degrees_, from_ = 0;
};

class Delay final : public IntervalAction {
 public:
  using IntervalAction::IntervalAction;

 protected:
  void update(double) override {}
};

// With a length of zero it finishes on its first advance() and returns the whole dt, so it costs a
// sequence no time.
class Hide final : public IntervalAction {
 public:
  Hide() : IntervalAction(0) {}

 protected:
  void update(double) override { target_->set_visible(false); }
};

class Sequence final : public Action {
 public:
  explicit Sequence(std::vector<std::unique_ptr<Action>> actions) : actions_(std::move(actions)) {}

  void start(Node& target) override {
    Action::start(target);
    index_ = 0;
    started_ = false;
    // The first step starts with the sequence, like an action run on its own.
    if (!actions_.empty()) {
      actions_.front()->start(target);
      started_ = true;
    }
  }

  // One call can finish several steps: with two 0.5 s steps and dt 0.7, the first returns 0.2 and
  // the second starts and runs for 0.2. An empty sequence returns dt untouched.
  double advance(double dt) override {
    while (index_ < actions_.size()) {
      Action& current = *actions_[index_];
      // A later step is started only when its turn comes, because start() reads the state the step
      // before has left.
      if (!started_) {
        current.start(*target_);
        started_ = true;
      }
      double left = current.advance(dt);
      if (!current.done()) return 0;
      ++index_;
      started_ = false;
      dt = left;
    }
    return dt;
  }

  bool done() const override { return index_ >= actions_.size(); }

  double duration() const override {
    double total = 0;
    for (const auto& a : actions_) total += a->duration();
    return total;
  }

 private:
  std::vector<std::unique_ptr<Action>> actions_;
  std::size_t index_ = 0;
  bool started_ = false;
};

class RepeatForever final : public Action {
 public:
  // can_repeat_ reads the member inner_, which is declared first and so already holds the action;
  // the parameter has been moved from.
  explicit RepeatForever(std::unique_ptr<Action> inner)
      : inner_(std::move(inner)), can_repeat_(inner_->duration() > kTimeEpsilon) {}

  void start(Node& target) override {
    Action::start(target);
    inner_->start(target);
  }

  // Leftover time runs into the next round: a 1 s action given dt 2.5 at its start completes two
  // rounds and stands 0.5 s into the third.
  double advance(double dt) override {
    for (;;) {
      double left = inner_->advance(dt);
      if (!inner_->done()) break;
      inner_->start(*target_);
      if (!can_repeat_) break;
      dt = left;
    }
    return 0;
  }

  bool done() const override { return false; }
  // The negative length stands for having no end.
  double duration() const override { return -1; }

 private:
  std::unique_ptr<Action> inner_;
  // A zero-length inner action would restart endlessly within one frame.
  bool can_repeat_;
};

}  // namespace

void Action::start(Node& target) {
  target_ = &target;
}

// Clearing both fields lets the same action run again, which RepeatForever relies on.
void IntervalAction::start(Node& target) {
  Action::start(target);
  elapsed_ = 0;
  done_ = false;
}

double IntervalAction::advance(double dt) {
  elapsed_ += dt;
  // The tolerance absorbs rounding in summed frame times, so an action a hair short of its end
  // does not need another frame. update(1.0) then sets the exact end value.
  if (elapsed_ + kTimeEpsilon >= duration_) {
    update(1.0);
    done_ = true;
    // When the tolerance ended the action early, the difference is slightly negative, so it is
    // raised to 0.
    return std::max(0.0, elapsed_ - duration_);
  }
  update(duration_ > 0 ? elapsed_ / duration_ : 1.0);
  return 0;
}

std::unique_ptr<Action> move_to(double duration, Point to) {
  return std::make_unique<MoveTo>(duration, to);
}
std::unique_ptr<Action> scale_to(double duration, float sx, float sy) {
  return std::make_unique<ScaleTo>(duration, sx, sy);
}
std::unique_ptr<Action> scale_to(double duration, float s) {
  return scale_to(duration, s, s);
}
std::unique_ptr<Action> fade_in(double duration) {
  return std::make_unique<Fade>(duration, true);
}
std::unique_ptr<Action> fade_out(double duration) {
  return std::make_unique<Fade>(duration, false);
}
std::unique_ptr<Action> rotate_by(double duration, float degrees) {
  return std::make_unique<RotateBy>(duration, degrees);
}
std::unique_ptr<Action> delay(double duration) {
  return std::make_unique<Delay>(duration);
}
std::unique_ptr<Action> hide() {
  return std::make_unique<Hide>();
}
std::unique_ptr<Action> sequence(std::vector<std::unique_ptr<Action>> actions) {
  return std::make_unique<Sequence>(std::move(actions));
}
// Takes ownership of the action, which must not be null: the constructor asks for its duration at
// once.
std::unique_ptr<Action> repeat_forever(std::unique_ptr<Action> action) {
  return std::make_unique<RepeatForever>(std::move(action));
}

}  // namespace engine
