#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

// Reads the optional keys of a description; a key of the wrong kind makes it invalid.
class DescriptionReader {
public:
    explicit DescriptionReader(const PropertyList& description) : _description(description) {}

    void number(const char* key, float& value) {
        if (const PropertyList* entry = entryOf(key, &PropertyList::isNumber)) {
            value = static_cast<float>(entry->asReal());
        }
    }

    void integer(const char* key, int& value) {
        float number = static_cast<float>(value);
        this->number(key, number);
        value = static_cast<int>(number);
    }

    void boolean(const char* key, bool& value) {
        if (const PropertyList* entry = entryOf(key, &PropertyList::isBoolean)) {
            value = entry->asBool();
        }
    }

    void text(const char* key, std::string& value) {
        if (const PropertyList* entry = entryOf(key, &PropertyList::isString)) {
            value = entry->asString();
        }
    }

    void vector(const char* key, Vec2& value) {
        float parts[2] = {value.x, value.y};
        if (numbers(key, parts, 2)) {
            value = Vec2(parts[0], parts[1]);
        }
    }

    void color(const char* key, Color4F& value) {
        float parts[4] = {value.r, value.g, value.b, value.a};
        if (numbers(key, parts, 4)) {
            value = Color4F(parts[0], parts[1], parts[2], parts[3]);
        }
    }

    const char* failedKey() const { return _failedKey; }

private:
    // The value of `key` when it is present and `accepts` it; a value of another kind fails.
    const PropertyList* entryOf(const char* key, bool (PropertyList::*accepts)() const) {
        const PropertyList* entry = _description.find(key);
        if (entry && !(entry->*accepts)()) {
            fail(key);
            return nullptr;
        }
        return entry;
    }

    bool numbers(const char* key, float* parts, std::size_t count) {
        const PropertyList* entry = entryOf(key, &PropertyList::isArray);
        if (!entry) {
            return false;
        }
        if (entry->items().size() != count) {
            fail(key);
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!entry->items()[i].isNumber()) {
                fail(key);
                return false;
            }
            parts[i] = static_cast<float>(entry->items()[i].asReal());
        }
        return true;
    }

    void fail(const char* key) {
        if (!_failedKey) {
            _failedKey = key;
        }
    }

    const PropertyList& _description;
    const char* _failedKey = nullptr;
};

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& descriptionFile) {
    auto* system = new (std::nothrow) ParticleSystem();
    return finishCreate(system, system && system->initWithFile(descriptionFile));
}

ParticleSystem::~ParticleSystem() { assignRetained(_texture, static_cast<Texture2D*>(nullptr)); }

bool ParticleSystem::initWithFile(const std::string& descriptionFile) {
    std::string error;
    const PropertyList description = PropertyList::load(descriptionFile, &error);
    if (description.getType() != PropertyList::Type::DICTIONARY) {
        log("ParticleSystem: cannot read %s: %s", descriptionFile.c_str(),
            error.empty() ? "not a dictionary" : error.c_str());
        return false;
    }
    DescriptionReader reader(description);
    _totalParticles = 100;
    reader.integer("totalParticles", _totalParticles);
    reader.number("duration", _duration);
    reader.number("lifespan", _life);
    reader.number("lifespanVariance", _lifeVar);
    _emissionRate = _life > 0.0f ? static_cast<float>(_totalParticles) / _life : 0.0f;
    reader.number("emissionRate", _emissionRate);
    reader.number("angle", _angle);
    reader.number("angleVariance", _angleVar);
    reader.number("speed", _speed);
    reader.number("speedVariance", _speedVar);
    reader.vector("gravity", _gravity);
    reader.number("startSize", _startSize);
    reader.number("startSizeVariance", _startSizeVar);
    reader.number("endSize", _endSize);
    reader.color("startColor", _startColor);
    reader.color("startColorVariance", _startColorVar);
    reader.color("endColor", _endColor);
    reader.color("endColorVariance", _endColorVar);
    reader.boolean("additiveBlending", _additiveBlending);
    std::string textureFile;
    reader.text("texture", textureFile);
    if (reader.failedKey()) {
        log("ParticleSystem: %s: key %s has the wrong kind of value", descriptionFile.c_str(),
            reader.failedKey());
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    _descriptionFile = descriptionFile;
    if (!textureFile.empty()) {
        setTexture(TextureCache::getInstance()->addImage(textureFile));
    }
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    setTextureWithRect(texture, texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect());
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    assignRetained(_texture, texture);
    _textureRect = rect;
}

float ParticleSystem::emissionEnd() const {
    float end = _elapsed;
    if (_duration >= 0.0f) {
        end = std::min(end, _duration);
    }
    if (_stoppedAt >= 0.0f) {
        end = std::min(end, _stoppedAt);
    }
    return end;
}

bool ParticleSystem::isActive() const {
    return _stoppedAt < 0.0f && (_duration < 0.0f || _elapsed < _duration);
}

void ParticleSystem::stopSystem() {
    if (_stoppedAt < 0.0f) {
        _stoppedAt = _elapsed;
    }
}

void ParticleSystem::resetSystem() {
    _elapsed = 0.0f;
    _stoppedAt = -1.0f;
}

// Particles born within the last lifespan, while the emitter ran.
int ParticleSystem::getParticleCount() const {
    const float bornFrom = std::max(0.0f, _elapsed - _life);
    const float window = std::max(0.0f, emissionEnd() - bornFrom);
    const float count = std::floor(_emissionRate * window);
    return static_cast<int>(std::min(count, static_cast<float>(std::max(0, _totalParticles))));
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) { _elapsed += dt; }

}  // namespace engine
