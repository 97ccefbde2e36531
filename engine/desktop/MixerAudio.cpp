#include "engine/desktop/MixerAudio.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace ae::desktop {

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(std::string("desktop: no audio: ") + SDL_GetError());
        return;
    }
    // The mix is summed in float, where sounds that add up past full scale are not yet cut off;
    // SDL turns it into whatever the device takes after the limiter.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        logLine(std::string("desktop: no audio: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_F32SYS) {
        limiter_ = std::make_unique<PeakLimiter>(rate, channels);
        Mix_RegisterEffect(MIX_CHANNEL_POST, &MixerAudio::limit, nullptr, this);
    }
    open_ = true;
}

void MixerAudio::limit(int, void* stream, int bytes, void* self) {
    static_cast<MixerAudio*>(self)->limiter_->process(static_cast<float*>(stream),
                                                      static_cast<std::size_t>(bytes) / sizeof(float));
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    for (auto& [name, m] : tracks_)
        if (m) Mix_FreeMusic(m);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::noteMissing(const std::string& path) {
    if (missing_.insert(path).second) logLine("desktop: sound " + path + " not played (missing or unreadable)");
}

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    // SDL_mixer reads the format from the content, so WAV data under any name plays.
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) noteMissing(path);
    chunks_[path] = c;
    return c;
}

Mix_Music* MixerAudio::music(const std::string& path) {
    if (auto it = tracks_.find(path); it != tracks_.end()) return it->second;
    // By content, not by the name's extension: the placeholder tracks are WAV under .mp3 names.
    Mix_Music* m = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) m = Mix_LoadMUS_RW(rw, 1);
    if (!m) noteMissing(path);
    tracks_[path] = m;
    return m;
}

void MixerAudio::preload(const std::string& fullPath, bool isMusic) {
    if (!open_) return;
    // Already the asset's path: resolving it again would put a relative asset folder in twice.
    if (isMusic)
        music(fullPath);
    else
        chunk(fullPath);
}

void MixerAudio::playEffect(const std::string& file, float volume) {
    if (!open_) return;
    Mix_Chunk* c = chunk(FileUtils::pathFor(file));
    if (!c) return;
    const int channel = Mix_PlayChannel(-1, c, 0);
    if (channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudio::playMusic(const std::string& file, bool loop) {
    if (!open_) return;
    Mix_HaltMusic();
    if (Mix_Music* m = music(FileUtils::pathFor(file))) Mix_PlayMusic(m, loop ? -1 : 1);
}

void MixerAudio::stopMusic() {
    if (open_) Mix_HaltMusic();
}

void MixerAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

} // namespace ae::desktop
