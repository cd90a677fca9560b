// The sim without an APK reader.
#include "hosts/sim/apk.h"

namespace sim {

bool use_apk(const std::string&, std::string& error) {
  error = "this sim reads no APK (casebook-sim-apk of the tests does)";
  return false;
}

}  // namespace sim
