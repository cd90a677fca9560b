// The pack read straight from an Android app's APK: its assets/ folder, through the NDK's
// AAssetManager, under the same rules as a folder's files (pack_file.h).
#pragma once

#include <android/asset_manager.h>

#include <memory>
#include <string>

#include "engine/pack/pack_file.h"

namespace engine::android {

// The asset root the APK's pack is mounted under.
inline constexpr const char* kApkAssetRoot = "apk:assets";

// A pack source over an asset manager; the manager must outlive it (the Java host keeps its
// AssetManager for the life of the process).
class AssetManagerSource final : public PackSource {
 public:
  explicit AssetManagerSource(AAssetManager* manager) : manager_(manager) {}
  std::unique_ptr<PackEntry> open(const std::string& name, std::string* error) const override;

 private:
  AAssetManager* manager_;
};

// Mounts the manager's assets under kApkAssetRoot and makes that the asset root: every file
// the game loads from now on comes from the APK. A null manager changes nothing.
void use_asset_manager(AAssetManager* manager);

}  // namespace engine::android
