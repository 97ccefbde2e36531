/*
 * Builds asset paths from one root folder and keeps a log of the names asked for through
 * fullPathForFilename. The folder and the log live in function-local statics, so they are ready
 * whenever they are first used.
 */
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>

namespace ae {
namespace {
std::string& rootOverride() {
    static std::string r;
    return r;
}
std::vector<std::string>& requestLog() {
    static std::vector<std::string> r;
    return r;
}
} // namespace

std::string FileUtils::assetRoot() {
    // The first non-empty source wins: the folder set by code, the environment, then the built-in
    // default.
    if (!rootOverride().empty()) return rootOverride();
    if (const char* env = std::getenv("AEROSTAT_ASSETS"); env && *env) return env;
#ifdef AEROSTAT_DEFAULT_ASSETS
    return AEROSTAT_DEFAULT_ASSETS;
#else
    return "assets";
#endif
}

void FileUtils::setAssetRoot(const std::string& dir) { rootOverride() = dir; }

std::string FileUtils::pathFor(const std::string& name) {
    // With root "assets", "ui/a.png" becomes "assets/ui/a.png"; an empty name stays empty.
    if (name.empty() || name.front() == '/') return name;
    std::string root = assetRoot();
    if (!root.empty() && root.back() != '/') root += '/';
    return root + name;
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    requestLog().push_back(name);
    return pathFor(name);
}

bool FileUtils::exists(const std::string& name) {
    std::error_code ec;
    // The error code form returns false on a file system error instead of throwing; a folder does
    // not count either.
    return std::filesystem::is_regular_file(pathFor(name), ec);
}

const std::vector<std::string>& FileUtils::requests() { return requestLog(); }

void FileUtils::reset() { requestLog().clear(); }

} // namespace ae
