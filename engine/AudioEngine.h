// The audio engine without a sound device: one background-music channel and fire-and-forget
// effects. It keeps the state a player would have and records every request, in order, so
// tests can see what was asked.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    struct Request {
        enum class Kind {
            PRELOAD_MUSIC,
            PLAY_MUSIC,
            STOP_MUSIC,
            PAUSE_MUSIC,
            RESUME_MUSIC,
            MUSIC_VOLUME,
            PRELOAD_EFFECT,
            PLAY_EFFECT,
            STOP_EFFECT,
            UNLOAD_EFFECT,
            EFFECTS_VOLUME,
        };

        Kind kind;
        std::string path;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float volume = 0.0f;
        unsigned effectId = 0;
        bool releaseData = false;
    };

    // Never destroyed, like the director.
    static AudioEngine* getInstance();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return _musicPlaying && !_musicPaused; }
    const std::string& getBackgroundMusicPath() const { return _musicPath; }
    // Volumes are clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    void preloadEffect(const std::string& path);
    // Returns the effect's id, counting from 1.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned effectId);
    void unloadEffect(const std::string& path);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    const std::vector<Request>& getRequests() const { return _requests; }
    // Forgets the requests and returns to silence at full volume.
    void reset();

private:
    AudioEngine() = default;
    void record(Request request) { _requests.push_back(std::move(request)); }

    std::string _musicPath;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    unsigned _lastEffectId = 0;
    std::vector<Request> _requests;
};

}  // namespace engine
