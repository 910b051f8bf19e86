/*
 * Turns sound names into file paths and passes them to the audio engine, subject to the user's
 * music and effect switches. The shared controller is made on first use, and its init finds the
 * writable folder, preloads one track and sets both volumes. The switches are read from the stored
 * settings on each call, so a change counts from the next call on and does not by itself stop what
 * is playing.
 */
#include "Platform/SoundController.h"

#include <new>

#include "Data/GameConfig.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace {

SoundController* sharedInstance = nullptr;

constexpr const char* kPreloadedMusic = "bgm_default_main";
constexpr float kInitialVolume = 0.9f;

bool isMusicOn() {
    // The default of true leaves music on until a choice has been stored.
    return engine::UserDefault::getInstance().getBoolForKey(
        GameConfig::instance()._userReferenceKey.isBGMusicOn.c_str(), true);
}

bool isEffectOn() {
    return engine::UserDefault::getInstance().getBoolForKey(
        GameConfig::instance()._userReferenceKey.isEffectOn.c_str(), true);
}

engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }

}  // namespace

SoundController* SoundController::sharedSound() {
    if (!sharedInstance) {
        auto* controller = new (std::nothrow) SoundController();
        // The pointer is set only after init succeeds; otherwise it stays null and the next call
        // tries again.
        if (controller && controller->init()) {
            sharedInstance = controller;
        } else {
            delete controller;
        }
    }
    return sharedInstance;
}

SoundController::~SoundController() {
    // Deleting a controller that was never shared must not clear the shared pointer.
    if (sharedInstance == this) {
        sharedInstance = nullptr;
    }
}

bool SoundController::init() {
    // The writable folder comes first so that the preload resolves the same file as a play.
    _writablePath = engine::FileUtils::getInstance().getWritablePath();
    audio().preloadBackgroundMusic(musicFile(kPreloadedMusic));
    setMusicVolume(kInitialVolume);
    setEffectsVolume(kInitialVolume);
    return true;
}

std::string SoundController::getBG_NAME() const { return BG_NAME; }

void SoundController::setBG_NAME(std::string name) { BG_NAME = std::move(name); }

void SoundController::playBGMusic(const std::string& name) {
    // Stored before the switch is tested, so music requested while music is off is still known
    // when it is switched on.
    setBG_NAME(name);
    if (isMusicOn()) {
        audio().playBackgroundMusic(musicFile(name), true);
    }
}

// Unlike pause and resume this ignores the switch, so it still works once music has been turned
// off.
void SoundController::stopAllMusic() { audio().stopBackgroundMusic(false); }

void SoundController::pause() {
    if (isMusicOn()) {
        audio().pauseBackgroundMusic();
    }
}

void SoundController::resume() {
    if (isMusicOn()) {
        audio().resumeBackgroundMusic();
    }
}

void SoundController::playEffects(const std::string& name) {
    if (isEffectOn()) {
        audio().playEffect(effectFile(name), false, 1.0f, 0.0f, 1.0f);
    }
}

void SoundController::setMusicVolume(float volume) { audio().setBackgroundMusicVolume(volume); }

void SoundController::setEffectsVolume(float volume) { audio().setEffectsVolume(volume); }

std::string SoundController::filePath(const std::string& relative) const {
    // Joined without a separator, so the writable path has to end with one.
    const std::string local = _writablePath + relative;
    if (!_writablePath.empty() && engine::FileUtils::getInstance().isFileExist(local)) {
        return local;
    }
    return relative;
}

std::string SoundController::musicFile(const std::string& name) const {
    // For example, "bgm_default_main" becomes "sounds/background/bgm_default_main.mp3", with the
    // writable folder in front if a copy exists there.
    return filePath("sounds/background/" + name + ".mp3");
}

std::string SoundController::effectFile(const std::string& name) const {
    return filePath("sounds/effects/" + name + ".ogg");
}
