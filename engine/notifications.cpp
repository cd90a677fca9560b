#include "engine/notifications.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::get() {
  // Never destroyed: nodes still alive at process exit (the director's running scene)
  // unregister from it in their destructors.
  static NotificationCenter* center = new NotificationCenter;
  return *center;
}

void NotificationCenter::add_observer(const void* owner, std::string name,
                                      std::function<void()> fn) {
  observers_.push_back({owner, std::move(name), std::move(fn)});
}

void NotificationCenter::remove_observer(const void* owner) {
  std::erase_if(observers_, [owner](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::post(std::string_view name) {
  // Copy first: an observer may add or remove observers.
  std::vector<std::function<void()>> calls;
  for (const auto& o : observers_)
    if (o.name == name) calls.push_back(o.fn);
  for (auto& fn : calls) fn();
}

}  // namespace engine
