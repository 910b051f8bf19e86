// A node that shows a rectangle of a texture, usually a named sprite frame. Its content size is
// the frame's original size (or the texture rectangle's size); anchored at its centre.
#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // An empty sprite: no texture, content size zero.
    static Sprite* create();
    // The whole picture of a file; null when it cannot be loaded.
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // Null when `frame` is null.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null, with a log line, when the sprite-frame cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& fileName);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    // Shows a frame; position, scale and the rest of the node's state stay as they are.
    void setSpriteFrame(SpriteFrame* frame);
    // Does nothing when the cache has no frame of that name.
    void setSpriteFrame(const std::string& frameName);
    // The frame shown, or null when the picture was set as a texture and rectangle.
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame == _spriteFrame; }

    // Keeps the texture rectangle; a sprite that had no texture shows the whole new one.
    void setTexture(Texture2D* texture);
    // The whole picture of a file.
    void setTexture(const std::string& fileName);
    Texture2D* getTexture() const { return _texture; }
    // The content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _textureRect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

protected:
    Sprite();

private:
    void showTexture(Texture2D* texture, const Rect& rect, bool rotated, const Size& size);

    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    Rect _textureRect;
    bool _rectRotated = false;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace engine
