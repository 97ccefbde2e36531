#include "Classes/AppDelegate.h"

#include "Classes/DialogCallbacks.h"
#include "Classes/Keys.h"
#include "Classes/QLoader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/TextureFormats.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"

namespace {

// The effects the game plays often enough to load before the first scene; the rest load on their
// first play.
constexpr const char* kPreloadedEffects[] = {
    "balloon_explosion.mp3", "obstacle_explosion.mp3", "cannon.mp3",       "machinegun.mp3",
    "spreader.mp3",          "tap.wav",                "mainmenu_slide.mp3", "mainmenu_dropdown.mp3",
    "powerweapon.mp3",       "powershield.mp3",        "powerlife.mp3",    "powercoin.mp3",
    "obs_cannon.mp3",        "missile.mp3",            "flying.mp3",       "flames.mp3",
    "boss_mine_explosion.mp3", "laser.mp3",            "whip.mp3",         "metal.wav",
};

// Written at every launch; the pilot and the starting lives only on a fresh install, so a chosen
// pilot and bought lives survive.
void writeLaunchDefaults() {
    auto& store = ae::KeyValueStore::shared();
    store.setBool(keys::areaUnlock(1), true);
    store.setBool(keys::pilotUnlock(1), true);
    store.setBool(keys::BGMusic, false);
    store.setInt(keys::AreaPlayed, 1);
    store.setFloat(keys::Loading, 0.3f);
    store.setInt(keys::PopUpYPos, 0);
    if (store.getInt(keys::PilotPlayed, 0) == 0) store.setInt(keys::PilotPlayed, 1);
    if (store.getInt(keys::BalloonLife, 0) == 0) store.setInt(keys::BalloonLife, 5);
    store.flush();
}

void preloadAudio() {
    auto& audio = ae::AudioEngine::instance();
    audio.preloadBackgroundMusic(ae::FileUtils::fullPathForFilename("QLoaderBGMusic.mp3"));
    for (const char* effect : kPreloadedEffects) audio.preloadEffect(ae::FileUtils::fullPathForFilename(effect));
}

} // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = ae::Director::instance();
    director.setViewAttached(true);
    ae::GLView::shared().setDesignResolutionSize(480, 320, ae::ResolutionPolicy::ExactFit);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    ae::TextureFormats::setPvrPremultipliedAlpha(true);

    writeLaunchDefaults();
    preloadAudio();

    // Confirmed dialogs reach the same callbacks whether the phone shell or the engine's own
    // message box answers them.
    registerDialogCallbacks();

    director.runWithScene(QLoader::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    ae::Director::instance().pause();
    ae::AudioEngine::instance().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    ae::Director::instance().resume();
    ae::AudioEngine::instance().resumeBackgroundMusic();
}
