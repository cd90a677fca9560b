// The host bridge's calls of the host's static methods: through a Java VM where the JNI support
// was handed one, and elsewhere (desktop, sim) to a stand-in that the host program installs,
// which answers like a host that accepts every call.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Receives one call: the host class path, the static method's name and its JNI signature.
using HostStandIn = std::function<void(std::string_view class_path, std::string_view method,
                                       std::string_view signature)>;

// Installs the stand-in (an empty function removes it).
void set_host_stand_in(HostStandIn stand_in);

// Delivers a call to the stand-in; returns false when none is installed.
bool call_host_stand_in(std::string_view class_path, std::string_view method,
                        std::string_view signature);

// One call of a static host method: "()V" with no arguments, or "(Ljava/lang/String;Z)Z" with
// `text` and `flag` (its answer is dropped).
struct HostCall {
  const char* class_path = "";
  const char* method = "";
  const char* signature = "";
  const char* text = "";
  bool flag = false;
};

// Where calls go while a Java VM is attached (the JNI support sets it; null removes it);
// returns false when the call was not reached.
using JavaRoute = bool (*)(const HostCall& call);
void set_java_route(JavaRoute route);

// Makes the call through the Java route when one is set, else through the stand-in; false
// when it was not reached.
bool call_host(const HostCall& call);

}  // namespace engine
