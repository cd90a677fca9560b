/*
 * Refuses every shot request: each function puts its reason in error and returns false, whatever
 * its other arguments are.
 */
#include "hosts/sim/shot.h"

namespace sim {

bool prepare_shots(int, int, std::string& error) {
  error = "no renderer in this build";
  return false;
}

bool resize_shots(int, int, std::string& error) {
  error = "no renderer in this build";
  return false;
}

bool write_shot(const std::string&, std::string& error) {
  error = "shot needs a renderer, and this build has none";
  return false;
}

}  // namespace sim
