/*
 * Turns an atlas file into cached sprite frames, all or none. The property list is loaded and its
 * two main entries checked, then the picture is loaded, because the frames are checked against its
 * pixel size. The checked frames gather in a local list and reach SpriteFrameCache only once the
 * whole atlas has passed, so one bad frame leaves that cache unchanged.
 */
#include "engine/SpriteAtlas.h"

#include <vector>

#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

struct FrameEntry {
    std::string name;
    Rect rect;
};

// Keeps the slash so that a file name can be appended directly: "ui/icons.xml" gives "ui/".
std::string folderOf(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

bool readPixels(const PropertyList& frame, const char* key, int& value) {
    const PropertyList* entry = frame.find(key);
    // Only integers from zero up pass; 3.5 or -1 is refused. On failure value keeps what it held.
    if (!entry || entry->getType() != PropertyList::Type::INTEGER || entry->asReal() < 0) {
        return false;
    }
    value = static_cast<int>(entry->asReal());
    return true;
}

// The frames of the atlas, each inside the picture; false names the first one that is not.
bool readFrames(const PropertyList& frames, const Texture2D& texture,
                std::vector<FrameEntry>& entries, std::string& error) {
    // Keys and items run in parallel: the name at position i belongs to the item at position i.
    for (std::size_t i = 0; i < frames.keys().size(); ++i) {
        const PropertyList& frame = frames.items()[i];
        int x = 0, y = 0, width = 0, height = 0;
        // The sums come last because they need all four values read. In a picture 256 pixels wide,
        // x = 200 with width 56 just fits, while width 57 is refused.
        if (!frame.isDictionary() || !readPixels(frame, "x", x) || !readPixels(frame, "y", y) ||
            !readPixels(frame, "width", width) || !readPixels(frame, "height", height) ||
            x + width > texture.getPixelsWide() || y + height > texture.getPixelsHigh()) {
            error = "bad frame " + frames.keys()[i];
            return false;
        }
        entries.push_back(
            {frames.keys()[i], Rect(static_cast<float>(x), static_cast<float>(y),
                                    static_cast<float>(width), static_cast<float>(height))});
    }
    return true;
}

}  // namespace

bool SpriteAtlas::addFramesFromFile(const std::string& name) {
    std::string error;
    const PropertyList atlas = PropertyList::load(name, &error);
    // Both pointers come from atlas, which therefore has to stay alive until the frames have been
    // read.
    const PropertyList* picture = atlas.find("texture");
    const PropertyList* frames = atlas.find("frames");
    if (atlas.isNone() || !picture || !picture->isString() || !frames || !frames->isDictionary()) {
        log("SpriteAtlas: %s is no atlas: %s", name.c_str(),
            error.empty() ? "it needs a texture and frames" : error.c_str());
        return false;
    }
    Texture2D* texture =
        TextureCache::getInstance()->addImage(folderOf(name) + picture->asString());
    if (!texture) {
        log("SpriteAtlas: %s: cannot load its picture %s", name.c_str(),
            picture->asString().c_str());
        return false;
    }
    std::vector<FrameEntry> entries;
    if (!readFrames(*frames, *texture, entries, error)) {
        log("SpriteAtlas: %s: %s", name.c_str(), error.c_str());
        return false;
    }
    for (const FrameEntry& entry : entries) {
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(texture, entry.rect), entry.name);
    }
    return true;
}

}  // namespace engine
