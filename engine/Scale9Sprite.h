// A nine-slice picture: a sprite frame cut by its cap insets (the centre rectangle, in the
// frame's own points) so that the corners keep their size while the picture is stretched to
// the preferred size. Not a sprite: a node with the frame, the insets and the size.
#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class SpriteFrame;

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // Null when `frame` is null. Zero insets stand for the middle third of the frame.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame,
                                               const Rect& capInsets = Rect::ZERO);
    // Null, with a log line, when the sprite-frame cache has no frame of that name.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect::ZERO);
    ~Scale9Sprite() override;

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    // The content size becomes the frame's original size unless a preferred size was set.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    void setCapInsets(const Rect& capInsets) { _capInsets = capInsets; }
    const Rect& getCapInsets() const { return _capInsets; }
    // The centre rectangle used for slicing: the insets, or the middle third when they are zero.
    Rect getEffectiveCapInsets() const;
    // The preferred size is the content size.
    void setPreferredSize(const Size& size);
    Size getPreferredSize() const { return getContentSize(); }
    Size getOriginalSize() const;

protected:
    Scale9Sprite() = default;

private:
    SpriteFrame* _spriteFrame = nullptr;
    Rect _capInsets;
    bool _hasPreferredSize = false;
};

}  // namespace engine
