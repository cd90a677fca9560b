#include "tests/android/apk_asset_manager.h"

#include <zip.h>

#include <algorithm>
#include <mutex>

// The manager: the open zip, shared by its assets (libzip's archive is not thread-safe).
struct AAssetManager {
  zip_t* zip = nullptr;
  std::mutex lock;
};

// One open asset: its zip entry, read in order.
struct AAsset {
  AAssetManager* manager = nullptr;
  zip_file_t* file = nullptr;
  zip_uint64_t size = 0;
};

namespace apktest {

AAssetManager* open_apk(const std::string& path, std::string* error) {
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!zip) {
    if (error) {
      zip_error_t why;
      zip_error_init_with_code(&why, code);
      *error = zip_error_strerror(&why);
      zip_error_fini(&why);
    }
    return nullptr;
  }
  auto* manager = new AAssetManager;
  manager->zip = zip;
  return manager;
}

void close_apk(AAssetManager* manager) {
  if (!manager) return;
  zip_discard(manager->zip);
  delete manager;
}

}  // namespace apktest

extern "C" {

// As on a device: a file of assets/ by its path there; a folder or a missing name is null.
AAsset* AAssetManager_open(AAssetManager* manager, const char* filename, int /*mode*/) {
  if (!manager || !filename) return nullptr;
  const std::string entry = std::string("assets/") + filename;
  std::lock_guard<std::mutex> hold(manager->lock);
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(manager->zip, entry.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
      !(st.valid & ZIP_STAT_INDEX))
    return nullptr;
  zip_file_t* file = zip_fopen_index(manager->zip, st.index, 0);
  if (!file) return nullptr;
  auto* asset = new AAsset;
  asset->manager = manager;
  asset->file = file;
  asset->size = st.size;
  return asset;
}

int AAsset_read(AAsset* asset, void* buf, size_t count) {
  std::lock_guard<std::mutex> hold(asset->manager->lock);
  const zip_int64_t n = zip_fread(asset->file, buf, std::min<size_t>(count, 1u << 30));
  return n < 0 ? -1 : int(n);
}

off64_t AAsset_getLength64(AAsset* asset) {
  return off64_t(asset->size);
}

void AAsset_close(AAsset* asset) {
  if (!asset) return;
  {
    std::lock_guard<std::mutex> hold(asset->manager->lock);
    zip_fclose(asset->file);
  }
  delete asset;
}

}  // extern "C"
