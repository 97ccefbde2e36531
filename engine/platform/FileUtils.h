#pragma once
// Asset files are read by name from one folder: AEROSTAT_ASSETS when set, else the pack the build
// wrote.
#include <string>

namespace ae {

class FileUtils {
public:
    static std::string assetRoot();
    static void setAssetRoot(const std::string& dir);
    // The full path of an asset (recorded, for the start-up checks).
    static std::string fullPathForFilename(const std::string& name);
    static bool exists(const std::string& name);
};

} // namespace ae
