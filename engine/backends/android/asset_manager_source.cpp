#include "engine/backends/android/asset_manager_source.h"

#include "engine/asset_root.h"

namespace engine::android {
namespace {

// One asset opened for streaming; closed with the entry.
class AssetEntry final : public PackEntry {
 public:
  explicit AssetEntry(AAsset* asset) : asset_(asset) {}
  ~AssetEntry() override { AAsset_close(asset_); }
  AssetEntry(const AssetEntry&) = delete;
  AssetEntry& operator=(const AssetEntry&) = delete;

  std::uint64_t size() const override {
    const off64_t n = AAsset_getLength64(asset_);
    return n < 0 ? UINT64_MAX : std::uint64_t(n);
  }
  long long read(void* into, std::size_t count) override {
    // AAsset_read takes a size_t and answers an int: read in pieces an int can count.
    const std::size_t piece = count < (1u << 30) ? count : (1u << 30);
    return AAsset_read(asset_, into, piece);
  }

 private:
  AAsset* asset_;
};

}  // namespace

std::unique_ptr<PackEntry> AssetManagerSource::open(const std::string& name,
                                                    std::string* error) const {
  AAsset* asset = AAssetManager_open(manager_, name.c_str(), AASSET_MODE_STREAMING);
  if (!asset) {
    if (error) *error = "missing";
    return nullptr;
  }
  return std::make_unique<AssetEntry>(asset);
}

void use_asset_manager(AAssetManager* manager) {
  if (!manager) return;
  mount_pack_source(kApkAssetRoot, std::make_shared<AssetManagerSource>(manager));
  set_asset_root(kApkAssetRoot);
}

}  // namespace engine::android
