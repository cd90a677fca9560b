/*
 * Keeps named timers as owned pointers in a vector and fires them as step() adds time. Cancelling
 * a timer or firing a one-shot marks its entry dead; lookups skip dead entries, and the sweep at
 * the end of step() frees them. A callback can therefore add or cancel timers while the loop still
 * holds a pointer to its own.
 */
#include "engine/timers.h"

#include <algorithm>

#include "engine/time_epsilon.h"

namespace engine {

Timers::Timer* Timers::find(std::string_view key) {
  for (auto& t : timers_)
    if (!t->dead && t->key == key) return t.get();
  return nullptr;
}

const Timers::Timer* Timers::find(std::string_view key) const {
  for (const auto& t : timers_)
    if (!t->dead && t->key == key) return t.get();
  return nullptr;
}

void Timers::schedule(std::string key, double interval, std::function<void(float)> fn) {
  // A pending one-shot of this key is dropped too, since both sorts share one set of names.
  unschedule(key);
  auto t = std::make_unique<Timer>();
  t->key = std::move(key);
  t->interval = interval;
  t->repeat = true;
  t->repeating = std::move(fn);
  timers_.push_back(std::move(t));
}

bool Timers::schedule_once(std::string key, double delay, std::function<void()> fn) {
  if (find(key)) return false;
  auto t = std::make_unique<Timer>();
  t->key = std::move(key);
  t->interval = delay;
  t->once = std::move(fn);
  timers_.push_back(std::move(t));
  return true;
}

void Timers::unschedule(std::string_view key) {
  if (Timer* t = find(key)) t->dead = true;
}

bool Timers::is_scheduled(std::string_view key) const {
  return find(key) != nullptr;
}

std::size_t Timers::size() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

void Timers::step(double dt) {
  const std::size_t count = timers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Timer* t = timers_[i].get();  // stable: the vector holds pointers and only grows here
    if (t->dead) continue;
    t->elapsed += dt;
    if (t->repeat) {
      // With interval 0.5 and dt 1.2 this fires twice and carries 0.2 over. The dead test stops
      // the catch-up when the callback cancels its own timer; without the test for a positive
      // interval, zero would loop forever.
      while (!t->dead && t->elapsed + kTimeEpsilon >= t->interval && t->interval > 0) {
        t->elapsed -= t->interval;
        auto fn = t->repeating;
        fn(static_cast<float>(t->interval));
      }
    } else if (t->elapsed + kTimeEpsilon >= t->interval) {
      // Marked dead before the call, so the callback can use schedule_once() on its own key again.
      t->dead = true;
      auto fn = std::move(t->once);
      fn();
    }
  }
  std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

}  // namespace engine
