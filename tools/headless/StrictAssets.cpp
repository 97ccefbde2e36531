/*
 * Hooks into the texture cache, the label fonts and the audio engine, so that each asset the game
 * asks for is test-loaded instead of shown or played. All three routes end in check(), which tries
 * each path once and passes a failure on to the fault callback. The hooks point back at this
 * object, so it installs them when built and removes them when destroyed.
 */
#include "tools/headless/StrictAssets.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/Label.h"
#include "tools/headless/AssetFiles.h"

namespace aerostat::headless {
namespace {

// The audio engine's backend here: it plays nothing and checks what it is given.
class SoundCheck : public ae::AudioBackend {
public:
    explicit SoundCheck(StrictAssets& assets) : assets_(assets) {}
    // A preload's path is the file's already.
    void preload(const std::string& fullPath, bool) override { assets_.sound(fullPath, fullPath); }
    // Played sounds arrive by name and must be resolved first, so a preload and a later play of
    // one file can meet under the same path.
    void playEffect(const std::string& file, float) override { assets_.sound(file, ae::FileUtils::pathFor(file)); }
    void playMusic(const std::string& file, bool) override { assets_.sound(file, ae::FileUtils::pathFor(file)); }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}

private:
    StrictAssets& assets_;
};

} // namespace

StrictAssets::StrictAssets(Fault fault) : fault_(std::move(fault)) {
    ae::TextureCache::instance().setLoader(
        [this](ae::Texture& t, const std::string& path) { image(t.file(), path); });
    ae::LabelTTF::setFontListener([this](const std::string& name) { font(name); });
    ae::AudioEngine::instance().setBackend(std::make_unique<SoundCheck>(*this));
}

StrictAssets::~StrictAssets() {
    // The loader and the listener capture this object and the backend holds a reference to it;
    // left in place, they would be called after its end.
    ae::TextureCache::instance().setLoader({});
    ae::LabelTTF::setFontListener({});
    ae::AudioEngine::instance().setBackend(nullptr);
}

void StrictAssets::image(const std::string& name, const std::string& path) { check("image", name, path, &pngDecodes); }

void StrictAssets::font(const std::string& name) { check("font", name, ae::FileUtils::pathFor(name), &fontLoads); }

void StrictAssets::sound(const std::string& name, const std::string& path) { check("sound", name, path, &soundLoads); }

void StrictAssets::check(const char* kind, const std::string& name, const std::string& path,
                         bool (*loads)(const std::string&, std::string&)) {
    // Remembered by path before the test, so a broken sound played a hundred times is reported
    // once.
    if (!checked_.insert(path).second) return;
    std::string why;
    if (loads(path, why)) return;
    std::string line = std::string(kind) + " \"" + name + "\" does not load: " + why;
    // The path is added only if it says more than the name; a preload passes the same text for
    // both.
    if (path != name) line += " (" + path + ")";
    fault_(line);
}

} // namespace aerostat::headless
