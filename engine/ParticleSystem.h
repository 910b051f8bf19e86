// A particle emitter read from a description file (an XML property list, see the engine's
// README for its keys). The per-frame update advances the emitter's clock only: the number of
// live particles follows from the emission rate, the lifespan and the time emitted, and no
// particle is simulated. Each file is parsed once per process; later systems copy its values.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/Node.h"

namespace engine {

class PropertyList;
class Texture2D;

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1.0f;

    // An empty system, emitting nothing until initWithFile gives it a description.
    static ParticleSystem* create();
    // Null, with a log line, when the file is missing or is no valid description.
    static ParticleSystem* create(const std::string& descriptionFile);
    ~ParticleSystem() override;

    // Takes the description's values (and its texture, when it names one) and starts emitting
    // afresh; false, with a log line and nothing changed, when the file is missing or invalid.
    bool initWithFile(const std::string& descriptionFile);
    // Forgets the parsed descriptions, so that the next system reads its file again; the
    // director's reset calls it.
    static void removeCachedDescriptions();

    const std::string& getDescriptionFile() const { return _descriptionFile; }

    void setTexture(Texture2D* texture);
    // The texture with the rectangle of it that every particle shows.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    Texture2D* getTexture() const { return _texture; }
    const Rect& getTextureRect() const { return _textureRect; }

    void setStartColor(const Color4F& color) { _settings.startColor = color; }
    const Color4F& getStartColor() const { return _settings.startColor; }
    void setStartColorVar(const Color4F& color) { _settings.startColorVar = color; }
    const Color4F& getStartColorVar() const { return _settings.startColorVar; }
    void setEndColor(const Color4F& color) { _settings.endColor = color; }
    const Color4F& getEndColor() const { return _settings.endColor; }
    void setEndColorVar(const Color4F& color) { _settings.endColorVar = color; }
    const Color4F& getEndColorVar() const { return _settings.endColorVar; }
    void setGravity(const Vec2& gravity) { _settings.gravity = gravity; }
    const Vec2& getGravity() const { return _settings.gravity; }
    // Emission direction in degrees, counter-clockwise from the positive x axis.
    void setAngle(float degrees) { _settings.angle = degrees; }
    float getAngle() const { return _settings.angle; }
    void setAngleVar(float degrees) { _settings.angleVar = degrees; }
    float getAngleVar() const { return _settings.angleVar; }
    void setSpeed(float speed) { _settings.speed = speed; }
    float getSpeed() const { return _settings.speed; }
    void setSpeedVar(float speed) { _settings.speedVar = speed; }
    float getSpeedVar() const { return _settings.speedVar; }
    void setLife(float seconds) { _settings.life = seconds; }
    float getLife() const { return _settings.life; }
    void setLifeVar(float seconds) { _settings.lifeVar = seconds; }
    float getLifeVar() const { return _settings.lifeVar; }
    void setStartSize(float size) { _settings.startSize = size; }
    float getStartSize() const { return _settings.startSize; }
    void setStartSizeVar(float size) { _settings.startSizeVar = size; }
    float getStartSizeVar() const { return _settings.startSizeVar; }
    void setEndSize(float size) { _settings.endSize = size; }
    float getEndSize() const { return _settings.endSize; }
    void setEmissionRate(float perSecond) { _settings.emissionRate = perSecond; }
    float getEmissionRate() const { return _settings.emissionRate; }
    void setTotalParticles(int count) { _settings.totalParticles = count; }
    int getTotalParticles() const { return _settings.totalParticles; }
    // Seconds of emission; DURATION_INFINITY emits until stopped.
    void setDuration(float seconds) { _settings.duration = seconds; }
    float getDuration() const { return _settings.duration; }
    bool isAdditiveBlending() const { return _settings.additiveBlending; }

    // Emitting: not stopped and within its duration.
    bool isActive() const;
    void stopSystem();
    // Starts emitting afresh from time 0.
    void resetSystem();
    float getElapsed() const { return _elapsed; }
    int getParticleCount() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    ParticleSystem() = default;

private:
    // What a description sets; an empty system keeps these.
    struct Settings {
        Color4F startColor = Color4F::WHITE;
        Color4F startColorVar;
        Color4F endColor = Color4F::WHITE;
        Color4F endColorVar;
        Vec2 gravity;
        float angle = 90.0f;
        float angleVar = 0.0f;
        float speed = 0.0f;
        float speedVar = 0.0f;
        float life = 1.0f;
        float lifeVar = 0.0f;
        float startSize = 0.0f;
        float startSizeVar = 0.0f;
        float endSize = 0.0f;
        float emissionRate = 0.0f;
        int totalParticles = 0;
        float duration = DURATION_INFINITY;
        bool additiveBlending = false;
    };
    struct Description {
        Settings settings;
        std::string textureFile;
    };

    // Parsed descriptions by full path; main thread only, like every node.
    static std::unordered_map<std::string, Description>& descriptionCache();
    static const Description* findDescription(const std::string& descriptionFile);
    // The first key whose value has the wrong kind, or null.
    static const char* readDescription(const PropertyList& file, Description& description);
    float emissionEnd() const;

    std::string _descriptionFile;
    Texture2D* _texture = nullptr;
    Rect _textureRect;
    Settings _settings;
    float _elapsed = 0.0f;
    float _stoppedAt = -1.0f;
};

}  // namespace engine
