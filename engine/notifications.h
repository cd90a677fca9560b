// Named notifications posted to observers (the GL-surface recovery uses one).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Posted after a new GL surface replaced a lost one.
inline constexpr std::string_view kEventComeToForeground = "event_come_to_foreground";

class NotificationCenter {
 public:
  static NotificationCenter& get();

  // Calls fn on every post of name; owner identifies the observer for removal.
  void add_observer(const void* owner, std::string name, std::function<void()> fn);
  // Removes every observation of owner.
  void remove_observer(const void* owner);
  // Calls the observers of name in the order they were added.
  void post(std::string_view name);

 private:
  struct Observer {
    const void* owner;
    std::string name;
    std::function<void()> fn;
  };
  std::vector<Observer> observers_;
};

}  // namespace engine
