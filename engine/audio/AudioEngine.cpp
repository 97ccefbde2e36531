/*
 * Keeps the music state and the effects volume, and passes requests on to the backend when there
 * is one. Play, stop, pause and resume record the call first, then update the state, then tell the
 * backend. The state changes without a backend too, so the queries answer the same in a silent
 * run.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/Trace.h"

namespace ae {

AudioEngine& AudioEngine::instance() {
    static AudioEngine a;
    return a;
}

void AudioEngine::record(const char* event, const std::string& fields) {
    trace(event, fields);
    if (keepCalls_) calls_.push_back(fields.empty() ? std::string(event) : std::string(event) + " " + fields);
}

void AudioEngine::preloadBackgroundMusic(const std::string& fullPath) {
    record("preload-music", Trace::quote(fullPath));
    if (backend_) backend_->preload(fullPath, true);
}

void AudioEngine::preloadEffect(const std::string& fullPath) {
    record("preload-sfx", Trace::quote(fullPath));
    if (backend_) backend_->preload(fullPath, false);
}

unsigned AudioEngine::playEffect(const std::string& file) {
    record("sfx", Trace::quote(file));
    if (backend_) backend_->playEffect(file, effectsVolume_);
    // Numbers count up from 1 with or without a backend, which is not told them; reset starts them
    // again.
    return nextEffect_++;
}

void AudioEngine::setEffectsVolume(float v) {
    record("sfx-volume", Trace::floatText(v));
    effectsVolume_ = v;
    if (backend_) backend_->setEffectsVolume(v);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record("music-play", Trace::quote(file) + (loop ? " loop" : " once"));
    // A track already playing or paused is replaced without a stopMusic call, so the backend's
    // playMusic must end it.
    musicState_ = MusicState::Playing;
    music_ = file;
    loop_ = loop;
    if (backend_) backend_->playMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic() {
    record("music-stop");
    if (musicState_ == MusicState::None) return;
    musicState_ = MusicState::None;
    music_.clear();
    loop_ = false;
    if (backend_) backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    record("music-pause");
    if (musicState_ != MusicState::Playing) return;
    musicState_ = MusicState::Paused;
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record("music-resume");
    if (musicState_ != MusicState::Paused) return;
    musicState_ = MusicState::Playing;
    if (backend_) backend_->resumeMusic();
}

void AudioEngine::musicFinished() {
    // A looping track has no end to report, and word that arrives after a stop finds None. loop_
    // is already false past this point, and the backend needs no stopMusic.
    if (musicState_ == MusicState::None || loop_) return;
    musicState_ = MusicState::None;
    music_.clear();
}

// Takes ownership and destroys the previous backend. The new one is not told of the current track
// or volume.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) { backend_ = std::move(b); }

void AudioEngine::reset() {
    // Must come before the state is cleared, since musicState_ tells whether there is a track to
    // stop.
    if (musicState_ != MusicState::None && backend_) backend_->stopMusic();
    effectsVolume_ = 1.0f;
    musicState_ = MusicState::None;
    music_.clear();
    loop_ = false;
    nextEffect_ = 1;
    calls_.clear();
}

} // namespace ae
