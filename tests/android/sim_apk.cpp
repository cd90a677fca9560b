// The sim's --apk: the APK opened through the stand-in asset manager, its assets mounted as a
// device's are.
#include "engine/backends/android/asset_manager_source.h"
#include "hosts/sim/apk.h"
#include "tests/android/apk_asset_manager.h"

namespace sim {

bool use_apk(const std::string& path, std::string& error) {
  // Kept open for the life of the process, as a Java host keeps its AssetManager.
  AAssetManager* manager = apktest::open_apk(path, &error);
  if (!manager) return false;
  engine::android::use_asset_manager(manager);
  return true;
}

}  // namespace sim
