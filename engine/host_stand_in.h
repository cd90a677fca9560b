// Where no Java VM is attached (desktop, sim), the host bridge's static-method calls go to a
// stand-in that the host program installs; it answers like a host that accepts every call.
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

}  // namespace engine
