// The stand-in that answers the host bridge's calls where no Java VM is attached.
#include "engine/host_stand_in.h"

#include <atomic>
#include <utility>

namespace engine {

namespace {

// The installed stand-in; function-local so it exists before any static initialiser uses it.
HostStandIn& installed() {
  static HostStandIn stand_in;
  return stand_in;
}

// Set from the loading thread, read on the renderer thread.
std::atomic<JavaRoute> g_java_route{nullptr};

}  // namespace

// Installs the stand-in (an empty function removes it).
void set_host_stand_in(HostStandIn stand_in) {
  installed() = std::move(stand_in);
}

// Delivers a call to the stand-in; false when none is installed.
bool call_host_stand_in(std::string_view class_path, std::string_view method,
                        std::string_view signature) {
  const HostStandIn& stand_in = installed();
  if (!stand_in) return false;
  stand_in(class_path, method, signature);
  return true;
}

void set_java_route(JavaRoute route) {
  g_java_route.store(route);
}

bool call_host(const HostCall& call) {
  if (JavaRoute route = g_java_route.load()) return route(call);
  return call_host_stand_in(call.class_path, call.method, call.signature);
}

}  // namespace engine
