// The two particle definitions, written in the common particle plist format.
#pragma once

#include <string>
#include <vector>

namespace casebook::assets {

// Keys every particle definition must hold for the engine to run it, whatever its emitter.
const std::vector<std::string>& required_particle_keys();

// Further keys a gravity emitter (emitterType 0) and a radius emitter (1) need.
const std::vector<std::string>& gravity_particle_keys();
const std::vector<std::string>& radius_particle_keys();

// The plist text of "objfind3.plist" (burst on a found item) or "sine_star.plist" (sparkle
// that follows its emitter); throws std::invalid_argument for other names.
std::string particle_plist(const std::string& name);

}  // namespace casebook::assets
