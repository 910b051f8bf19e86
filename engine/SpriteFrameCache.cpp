/*
 * Keeps a map from names to retained sprite frames and fills it from atlas files. After the
 * property list and its picture are loaded, each entry goes through AtlasFrameReader, which checks
 * it and builds a frame; good frames are stored by addSpriteFrame and bad ones are logged and
 * skipped. The map owns one reference per entry, taken on adding and released on removal. A
 * pointer from getSpriteFrameByName is only borrowed, so a caller that needs it beyond a removal
 * or replacement must retain it.
 */
#include "engine/SpriteFrameCache.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

// The atlas's picture is named relative to the atlas file's folder.
std::string siblingOf(const std::string& file, const std::string& name) {
    // "ui/icons.xml" with "icons.png" gives "ui/icons.png"; without a slash the picture's name is
    // used as it stands.
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? name : file.substr(0, slash + 1) + name;
}

// `count` finite numbers from an array value; false for anything else.
bool readNumbers(const PropertyList* value, float* numbers, std::size_t count) {
    // The length must match exactly: a rect of three or five numbers is refused, not cut or
    // padded.
    if (!value || !value->isArray() || value->items().size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const PropertyList& item = value->items()[i];
        if (!item.isNumber()) {
            return false;
        }
        // Numbers ahead of a bad item have already been written by the time false is returned, so
        // a caller must then discard the array.
        numbers[i] = static_cast<float>(item.asReal());
        if (!std::isfinite(numbers[i])) {
            return false;
        }
    }
    return true;
}

// One frame entry of an atlas, checked against the picture it points into.
class AtlasFrameReader {
public:
    // The texture must not be null, since insidePicture reads its size. The reader only borrows
    // it; the frames it makes retain it themselves.
    explicit AtlasFrameReader(Texture2D* texture) : _texture(texture) {}

    // Null, with `problem` set, when the entry is no frame inside the picture.
    SpriteFrame* read(const PropertyList& entry, const char*& problem) const {
        float rect[4];
        if (!entry.isDictionary() || !readNumbers(entry.find("rect"), rect, 4)) {
            problem = "no rect of four numbers";
            return nullptr;
        }
        if (!insidePicture(rect)) {
            problem = "rect outside the picture";
            return nullptr;
        }
        const PropertyList* rotatedValue = entry.find("rotated");
        // A missing key means not rotated, but a value of another type, such as the integer 1,
        // rejects the entry.
        if (rotatedValue && !rotatedValue->isBoolean()) {
            problem = "rotated is no boolean";
            return nullptr;
        }
        // This decides the default size below: a rect 30 wide and 50 high gives 30 by 50, or 50 by
        // 30 when rotated. An originalSize entry overrides it.
        const bool rotated = rotatedValue && rotatedValue->asBool();
        // A frame stored turned shows the rectangle's sides the other way round.
        float size[2] = {rotated ? rect[3] : rect[2], rotated ? rect[2] : rect[3]};
        float offset[2] = {0.0f, 0.0f};
        if (!optionalNumbers(entry, "originalSize", size, 2) || size[0] <= 0 || size[1] <= 0) {
            problem = "originalSize is no pair of positive numbers";
            return nullptr;
        }
        if (!optionalNumbers(entry, "offset", offset, 2)) {
            problem = "offset is no pair of numbers";
            return nullptr;
        }
        return SpriteFrame::createWithTexture(_texture, Rect(rect[0], rect[1], rect[2], rect[3]),
                                              rotated, Vec2(offset[0], offset[1]),
                                              Size(size[0], size[1]));
    }

private:
    // A missing key counts as success and leaves the caller's defaults in place; a value that is
    // present but malformed is a failure.
    static bool optionalNumbers(const PropertyList& entry, const char* key, float* numbers,
                                std::size_t count) {
        const PropertyList* value = entry.find(key);
        return !value || readNumbers(value, numbers, count);
    }

    bool insidePicture(const float* rect) const {
        // Empty rectangles are refused, and the far edges may touch the border: in a picture 64
        // pixels wide, x = 32 with width 32 passes.
        return rect[0] >= 0 && rect[1] >= 0 && rect[2] > 0 && rect[3] > 0 &&
               rect[0] + rect[2] <= static_cast<float>(_texture->getPixelsWide()) &&
               rect[1] + rect[3] <= static_cast<float>(_texture->getPixelsHigh());
    }

    Texture2D* _texture;
};

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Allocated once on first use and never deleted, so the pointer stays usable even while other
    // static objects are being destroyed.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Keeps null out of the map; both removal functions call release on the stored frames without
    // testing them.
    if (!frame) {
        return;
    }
    // For a new name the index operator first creates a null slot; for a known one the slot holds
    // the frame being replaced.
    assignRetained(_frames[name], frame);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasFile) {
    std::string error;
    const PropertyList atlas = PropertyList::load(atlasFile, &error);
    const PropertyList* picture = atlas.find("texture");
    const PropertyList* frames = atlas.find("frames");
    if (!picture || !picture->isString() || !frames || !frames->isDictionary()) {
        log("SpriteFrameCache: %s is no atlas: %s", atlasFile.c_str(),
            error.empty() ? "it needs a texture name and a frames dictionary" : error.c_str());
        return false;
    }
    Texture2D* texture =
        TextureCache::getInstance()->addImage(siblingOf(atlasFile, picture->asString()));
    if (!texture) {
        log("SpriteFrameCache: %s: cannot load its picture %s", atlasFile.c_str(),
            picture->asString().c_str());
        return false;
    }
    const AtlasFrameReader reader(texture);
    // One bad entry turns the result false, but the entries after it are still read and added.
    bool complete = true;
    for (std::size_t i = 0; i < frames->keys().size(); ++i) {
        const char* problem = nullptr;
        SpriteFrame* frame = reader.read(frames->items()[i], problem);
        if (!frame) {
            log("SpriteFrameCache: %s: frame %s skipped: %s", atlasFile.c_str(),
                frames->keys()[i].c_str(), problem);
            complete = false;
            continue;
        }
        addSpriteFrame(frame, frames->keys()[i]);
    }
    return complete;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    // Uses find because the index operator would insert a null entry for an unknown name.
    const auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : found->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    const auto found = _frames.find(name);
    if (found != _frames.end()) {
        // Released before the erase, which invalidates the iterator that leads to the frame.
        found->second->release();
        _frames.erase(found);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : _frames) {
        frame->release();
    }
    _frames.clear();
}

}  // namespace engine
