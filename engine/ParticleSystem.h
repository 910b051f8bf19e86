// A particle emitter read from a description file (an XML property list, see the engine's
// README for its keys). The per-frame update advances the emitter's clock only: the number of
// live particles follows from the emission rate, the lifespan and the time emitted, and no
// particle is simulated.
#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1.0f;

    // Null, with a log line, when the file is missing or is no valid description.
    static ParticleSystem* create(const std::string& descriptionFile);
    ~ParticleSystem() override;

    const std::string& getDescriptionFile() const { return _descriptionFile; }

    void setTexture(Texture2D* texture);
    // The texture with the rectangle of it that every particle shows.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    Texture2D* getTexture() const { return _texture; }
    const Rect& getTextureRect() const { return _textureRect; }

    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    const Vec2& getGravity() const { return _gravity; }
    // Emission direction in degrees, counter-clockwise from the positive x axis.
    void setAngle(float degrees) { _angle = degrees; }
    float getAngle() const { return _angle; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    float getAngleVar() const { return _angleVar; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float speed) { _speedVar = speed; }
    float getSpeedVar() const { return _speedVar; }
    void setLife(float seconds) { _life = seconds; }
    float getLife() const { return _life; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    float getLifeVar() const { return _lifeVar; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float size) { _startSizeVar = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSize() const { return _endSize; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    float getEmissionRate() const { return _emissionRate; }
    void setTotalParticles(int count) { _totalParticles = count; }
    int getTotalParticles() const { return _totalParticles; }
    // Seconds of emission; DURATION_INFINITY emits until stopped.
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    bool isAdditiveBlending() const { return _additiveBlending; }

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
    bool initWithFile(const std::string& descriptionFile);
    float emissionEnd() const;

    std::string _descriptionFile;
    Texture2D* _texture = nullptr;
    Rect _textureRect;
    Color4F _startColor = Color4F::WHITE;
    Color4F _startColorVar;
    Color4F _endColor = Color4F::WHITE;
    Color4F _endColorVar;
    Vec2 _gravity;
    float _angle = 90.0f;
    float _angleVar = 0.0f;
    float _speed = 0.0f;
    float _speedVar = 0.0f;
    float _life = 1.0f;
    float _lifeVar = 0.0f;
    float _startSize = 0.0f;
    float _startSizeVar = 0.0f;
    float _endSize = 0.0f;
    float _emissionRate = 0.0f;
    int _totalParticles = 0;
    float _duration = DURATION_INFINITY;
    bool _additiveBlending = false;
    float _elapsed = 0.0f;
    float _stoppedAt = -1.0f;
};

}  // namespace engine
