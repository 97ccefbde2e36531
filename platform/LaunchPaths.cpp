/*
 * Holds two paths under a mutex between the thread that names them and the launch. set may replace
 * them until apply raises launched_; apply then passes them to FileUtils and the key-value store.
 */
#include "platform/LaunchPaths.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/store/KeyValueStore.h"

#include <filesystem>

namespace native {

LaunchPaths& LaunchPaths::instance() {
    static LaunchPaths paths;
    return paths;
}

void LaunchPaths::set(const std::string& assetsDir, const std::string& storeFile) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (launched_) {
        ae::logLine("phone: nativeSetPaths after the game started is ignored");
        return;
    }
    assets_ = assetsDir;
    store_ = storeFile;
}

void LaunchPaths::apply() {
    // Copied out so that the lock is not held during the file work below.
    std::string assets, store;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        launched_ = true;
        assets = assets_;
        store = store_;
    }
    if (!assets.empty()) ae::FileUtils::setAssetRoot(assets);
    if (!store.empty()) {
        // As for the default file, its folder is made when missing.
        std::error_code ec;
        // A bare file name has an empty parent and needs no folder.
        const std::filesystem::path parent = std::filesystem::path(store).parent_path();
        // With ec a failure does not throw, and the open is still tried.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        ae::KeyValueStore::shared().open(store);
    }
}

void LaunchPaths::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    launched_ = false;
    assets_.clear();
    store_.clear();
}

} // namespace native
