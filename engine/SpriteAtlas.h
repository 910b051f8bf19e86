// Sprite atlases: one picture holding many sprite frames, and an XML property list that names
// each frame's rectangle in it. Loading an atlas adds its frames to the sprite-frame cache.
//
// The property list holds one dictionary: "texture", the picture's file name beside the atlas
// file, and "frames", a dictionary from frame name to a dictionary of four integers "x", "y",
// "width" and "height" (pixels, from the picture's top-left corner), which must lie inside the
// picture.
#pragma once

#include <string>

namespace engine {

class SpriteAtlas {
public:
    // Adds every frame, replacing frames of the same names. A missing or malformed atlas, or a
    // picture that cannot be loaded, adds nothing and is logged; the answer is false then.
    static bool addFramesFromFile(const std::string& name);
};

}  // namespace engine
