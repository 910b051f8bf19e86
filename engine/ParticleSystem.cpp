/*
 * Reads an emitter's settings from a property list, caches them by full path, and works out the
 * number of live particles from a clock. initWithFile gets the parsed entry from findDescription
 * and copies its values, so later setter calls touch that one system and not the cache. From then
 * on update moves _elapsed forward, and isActive, emissionEnd and getParticleCount derive their
 * answers from it, the settings and _stoppedAt, which is negative until the system is stopped.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/FileUtils.h"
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

    // Goes through number(), so a fraction is cut towards zero: 12.9 becomes 12. When the key is
    // absent or of the wrong kind, the present value just makes the round trip through float.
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
        // An absent key gives null without counting as a failure, so the caller's default stays.
        const PropertyList* entry = _description.find(key);
        if (entry && !(entry->*accepts)()) {
            fail(key);
            return nullptr;
        }
        return entry;
    }

    // Fills parts only as far as it gets: [1, "x"] overwrites the first number and then fails.
    // vector() and color() therefore pass local copies and take them over only on true.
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
        // Reading goes on after a failure, so the first bad key is kept for the report.
        if (!_failedKey) {
            _failedKey = key;
        }
    }

    const PropertyList& _description;
    const char* _failedKey = nullptr;
};

}  // namespace

ParticleSystem* ParticleSystem::create() {
    auto* system = new (std::nothrow) ParticleSystem();
    return finishCreate(system, system && system->init());
}

ParticleSystem* ParticleSystem::create(const std::string& descriptionFile) {
    auto* system = new (std::nothrow) ParticleSystem();
    return finishCreate(system, system && system->init() && system->initWithFile(descriptionFile));
}

ParticleSystem::~ParticleSystem() { assignRetained(_texture, static_cast<Texture2D*>(nullptr)); }

bool ParticleSystem::initWithFile(const std::string& descriptionFile) {
    const Description* description = findDescription(descriptionFile);
    if (!description) {
        return false;
    }
    _descriptionFile = descriptionFile;
    _settings = description->settings;
    // A description that names no texture leaves the system's present one in place.
    if (!description->textureFile.empty()) {
        setTexture(TextureCache::getInstance()->addImage(description->textureFile));
    }
    resetSystem();
    return true;
}

std::unordered_map<std::string, ParticleSystem::Description>& ParticleSystem::descriptionCache() {
    // Never destroyed, like the texture cache: systems may still be made during exit.
    static auto* cache = new std::unordered_map<std::string, Description>();
    return *cache;
}

void ParticleSystem::removeCachedDescriptions() { descriptionCache().clear(); }

// The pointer stays valid while other descriptions are added, since an unordered_map does not move
// its elements when it grows, but removeCachedDescriptions ends its life, so use it at once and do
// not store it. Failures are not cached: the next request tries the file again, and only the
// repeated log line is held back.
const ParticleSystem::Description* ParticleSystem::findDescription(
    const std::string& descriptionFile) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(descriptionFile);
    if (fullPath.empty()) {
        logResourceFailure(descriptionFile, "ParticleSystem: cannot read %s: file not found",
                           descriptionFile.c_str());
        return nullptr;
    }
    auto& cache = descriptionCache();
    if (const auto cached = cache.find(fullPath); cached != cache.end()) {
        return &cached->second;
    }
    std::string error;
    const PropertyList file = PropertyList::load(fullPath, &error);
    if (file.getType() != PropertyList::Type::DICTIONARY) {
        logResourceFailure(fullPath, "ParticleSystem: cannot read %s: %s", descriptionFile.c_str(),
                           error.empty() ? "not a dictionary" : error.c_str());
        return nullptr;
    }
    Description description;
    if (const char* failedKey = readDescription(file, description)) {
        logResourceFailure(fullPath, "ParticleSystem: %s: key %s has the wrong kind of value",
                           descriptionFile.c_str(), failedKey);
        return nullptr;
    }
    return &cache.emplace(fullPath, std::move(description)).first->second;
}

// Every key is optional; the defaults are an empty system's, apart from the particle count.
const char* ParticleSystem::readDescription(const PropertyList& file, Description& description) {
    DescriptionReader reader(file);
    Settings& settings = description.settings;
    settings.totalParticles = 100;
    reader.integer("totalParticles", settings.totalParticles);
    reader.number("duration", settings.duration);
    reader.number("lifespan", settings.life);
    reader.number("lifespanVariance", settings.lifeVar);
    // Needs totalParticles and lifespan read first, and must come before the emissionRate key so
    // that the key can override it. 50 particles living 2 seconds give 25 per second; a lifespan
    // of zero or less gives 0 instead of a division by zero.
    settings.emissionRate =
        settings.life > 0.0f ? static_cast<float>(settings.totalParticles) / settings.life : 0.0f;
    reader.number("emissionRate", settings.emissionRate);
    reader.number("angle", settings.angle);
    reader.number("angleVariance", settings.angleVar);
    reader.number("speed", settings.speed);
    reader.number("speedVariance", settings.speedVar);
    reader.vector("gravity", settings.gravity);
    reader.number("startSize", settings.startSize);
    reader.number("startSizeVariance", settings.startSizeVar);
    reader.number("endSize", settings.endSize);
    reader.color("startColor", settings.startColor);
    reader.color("startColorVariance", settings.startColorVar);
    reader.color("endColor", settings.endColor);
    reader.color("endColorVariance", settings.endColorVar);
    reader.boolean("additiveBlending", settings.additiveBlending);
    reader.text("texture", description.textureFile);
    return reader.failedKey();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    setTextureWithRect(texture, texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect());
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    assignRetained(_texture, texture);
    _textureRect = rect;
}

// The time up to which particles have been born: the earliest of now, the end of the duration and
// the stop. With a duration of 3 at elapsed 5 it is 3, or 2 if the system was stopped at 2.
float ParticleSystem::emissionEnd() const {
    float end = _elapsed;
    if (_settings.duration >= 0.0f) {
        end = std::min(end, _settings.duration);
    }
    if (_stoppedAt >= 0.0f) {
        end = std::min(end, _stoppedAt);
    }
    return end;
}

bool ParticleSystem::isActive() const {
    return _stoppedAt < 0.0f && (_settings.duration < 0.0f || _elapsed < _settings.duration);
}

void ParticleSystem::stopSystem() {
    // A second stop keeps the first time; moving it would count particles for the time in between.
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
    // With rate 25, life 2 and a stop at 4, elapsed 5 gives bornFrom 3 and a window of 1, so 25
    // particles if totalParticles allows it. From elapsed 6 on, bornFrom has reached the stop and
    // the window stays 0, because max() keeps it from going negative.
    const float bornFrom = std::max(0.0f, _elapsed - _settings.life);
    const float window = std::max(0.0f, emissionEnd() - bornFrom);
    const float count = std::floor(_settings.emissionRate * window);
    // The cap is applied to the float, before the cast to int, and a negative totalParticles
    // counts as 0.
    return static_cast<int>(
        std::min(count, static_cast<float>(std::max(0, _settings.totalParticles))));
}

// The clock runs only while the update is scheduled: leaving the stage holds _elapsed, and coming
// back goes on from there without a reset.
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
