// Actions: timed changes of a node's properties, stepped by the director once per frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;

// An action runs on one target node, which owns it.
class Action {
 public:
  virtual ~Action() = default;

  // Binds the action to its target and captures its start values.
  virtual void start(Node& target);
  // Advances by dt seconds; returns the time left over once the action has finished (else 0).
  virtual double advance(double dt) = 0;
  // True once the action has reached its end.
  virtual bool done() const = 0;
  // Total length in seconds (infinite actions report a negative value).
  virtual double duration() const = 0;

 protected:
  Node* target_ = nullptr;
};

// An action of fixed length that writes an interpolated value on every step.
class IntervalAction : public Action {
 public:
  explicit IntervalAction(double duration) : duration_(duration) {}
  void start(Node& target) override;
  double advance(double dt) override;
  bool done() const override { return done_; }
  double duration() const override { return duration_; }

 protected:
  // Writes the value for progress t in [0, 1].
  virtual void update(double t) = 0;

 private:
  double duration_;
  double elapsed_ = 0;
  bool done_ = false;
};

// Moves the target's position to a point.
std::unique_ptr<Action> move_to(double duration, Point to);
// Scales the target to absolute per-axis factors.
std::unique_ptr<Action> scale_to(double duration, float sx, float sy);
std::unique_ptr<Action> scale_to(double duration, float s);
// Raises opacity from 0 to 255.
std::unique_ptr<Action> fade_in(double duration);
// Lowers opacity from 255 to 0.
std::unique_ptr<Action> fade_out(double duration);
// Adds degrees (clockwise) to the rotation the target has when the action starts.
std::unique_ptr<Action> rotate_by(double duration, float degrees);
// Waits.
std::unique_ptr<Action> delay(double duration);
// Makes the target invisible at once.
std::unique_ptr<Action> hide();
// Runs actions one after the other; leftover time of one step flows into the next.
std::unique_ptr<Action> sequence(std::vector<std::unique_ptr<Action>> actions);
// Restarts its action every time it ends, for ever.
std::unique_ptr<Action> repeat_forever(std::unique_ptr<Action> action);

// Builds a sequence from a list of actions: sequence_of(move_to(..), hide(), ...).
template <class... A>
std::unique_ptr<Action> sequence_of(A&&... actions) {
  std::vector<std::unique_ptr<Action>> list;
  (list.push_back(std::forward<A>(actions)), ...);
  return sequence(std::move(list));
}

}  // namespace engine
