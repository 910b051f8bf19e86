// The player under the game's music and effects: sound names to file paths (a copy in the
// writable folder wins over the packaged one), the user's music and effect switches, and the
// name of the current background music so that music can be switched off and on again.
#pragma once

#include <string>

#include "engine/Ref.h"

class SoundController : public engine::Ref {
public:
    // Created on first use and never released. Main thread only.
    static SoundController* sharedSound();
    ~SoundController() override;

    virtual std::string getBG_NAME() const;
    virtual void setBG_NAME(std::string name);

    // Remembers `name` as the background music, and plays it looped when music is on.
    void playBGMusic(const std::string& name);
    // Stops the music and keeps its data, so that switching music on again is quick.
    void stopAllMusic();
    // Both only while music is on.
    void pause();
    void resume();
    // Plays an effect once, only while effects are on.
    void playEffects(const std::string& name);
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);

private:
    SoundController() = default;
    bool init();
    // The writable folder's copy of `relative` when there is one, else `relative` itself.
    std::string filePath(const std::string& relative) const;
    std::string musicFile(const std::string& name) const;
    std::string effectFile(const std::string& name) const;

    std::string BG_NAME;
    std::string _writablePath;
};
