/*
 * Turns each playback call into a Request appended to one list, while the music calls also update
 * the state a player would hold. State changes first and the request is built from it, so a volume
 * request carries the clamped figure. A played effect leaves no state behind but the last id
 * handed out.
 */
#include "engine/AudioEngine.h"

#include <algorithm>

namespace engine {

using Kind = AudioEngine::Request::Kind;

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* engine = new AudioEngine();
    return engine;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    record({Kind::PRELOAD_MUSIC, path});
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    _musicPath = path;
    _musicPlaying = true;
    _musicPaused = false;
    Request request{Kind::PLAY_MUSIC, path};
    request.loop = loop;
    record(request);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    _musicPlaying = false;
    _musicPaused = false;
    // The path outlives the stop, so this request and later pause or resume requests still name
    // the last track played.
    Request request{Kind::STOP_MUSIC, _musicPath};
    request.releaseData = releaseData;
    record(request);
}

void AudioEngine::pauseBackgroundMusic() {
    // Pausing with no music playing leaves the flag false. A paused track still counts as playing
    // underneath, so resuming only has to clear this flag.
    _musicPaused = _musicPlaying;
    record({Kind::PAUSE_MUSIC, _musicPath});
}

void AudioEngine::resumeBackgroundMusic() {
    _musicPaused = false;
    record({Kind::RESUME_MUSIC, _musicPath});
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Request request{Kind::MUSIC_VOLUME, ""};
    request.volume = _musicVolume;
    record(request);
}

void AudioEngine::preloadEffect(const std::string& path) { record({Kind::PRELOAD_EFFECT, path}); }

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                 float gain) {
    Request request{Kind::PLAY_EFFECT, path};
    request.loop = loop;
    request.pitch = pitch;
    request.pan = pan;
    request.gain = gain;
    // Incremented before use, so the first effect gets 1 and not 0, the field's default in
    // requests of other kinds.
    request.effectId = ++_lastEffectId;
    record(request);
    return _lastEffectId;
}

void AudioEngine::stopEffect(unsigned effectId) {
    Request request{Kind::STOP_EFFECT, ""};
    request.effectId = effectId;
    record(request);
}

void AudioEngine::unloadEffect(const std::string& path) { record({Kind::UNLOAD_EFFECT, path}); }

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    Request request{Kind::EFFECTS_VOLUME, ""};
    request.volume = _effectsVolume;
    record(request);
}

void AudioEngine::reset() {
    _musicPath.clear();
    _musicPlaying = false;
    _musicPaused = false;
    _musicVolume = 1.0f;
    _effectsVolume = 1.0f;
    _lastEffectId = 0;
    _requests.clear();
}

}  // namespace engine
