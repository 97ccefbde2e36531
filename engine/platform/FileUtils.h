#pragma once
// Asset files are read by name from one folder: AEROSTAT_ASSETS when set, else the pack the build
// wrote.
#include <string>
#include <vector>

namespace ae {

class FileUtils {
public:
    static std::string assetRoot();
    // An empty folder goes back to AEROSTAT_ASSETS or the built pack.
    static void setAssetRoot(const std::string& dir);
    // The full path of an asset (recorded, for the start-up checks).  Absolute names stand as they
    // are.
    static std::string fullPathForFilename(const std::string& name);
    // The same path, not recorded (the engine's own look-ups).
    static std::string pathFor(const std::string& name);
    static bool exists(const std::string& name);
    // The names fullPathForFilename was asked for, in order.
    static const std::vector<std::string>& requests();
    // Forgets the requests (the folder stays: whoever set it puts it back).
    static void reset();
};

} // namespace ae
