// A node's timers: repeating callbacks and one-shot callbacks, keyed by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Timers {
 public:
  // Calls fn every interval seconds, the first call one interval from now. Replaces a
  // repeating timer of the same key.
  void schedule(std::string key, double interval, std::function<void(float)> fn);
  // Calls fn once after delay seconds. While a one-shot of the same key is pending this adds
  // nothing, keeps the pending one's time and returns false.
  bool schedule_once(std::string key, double delay, std::function<void()> fn);
  // Cancels the timer of that key, if any.
  void unschedule(std::string_view key);
  // True while a timer of that key is pending.
  bool is_scheduled(std::string_view key) const;
  // Advances every timer that existed before this call; timers added meanwhile start next time.
  void step(double dt);
  // Number of live timers.
  std::size_t size() const;
  // True when there is nothing to step (not even a cancelled timer to drop).
  bool empty() const { return timers_.empty(); }

 private:
  struct Timer {
    std::string key;
    double interval = 0;
    double elapsed = 0;
    bool repeat = false;
    bool dead = false;
    std::function<void(float)> repeating;
    std::function<void()> once;
  };
  Timer* find(std::string_view key);
  const Timer* find(std::string_view key) const;

  std::vector<std::unique_ptr<Timer>> timers_;
};

}  // namespace engine
