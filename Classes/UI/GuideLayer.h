// The base of the tutorial's steps: a full-screen backdrop (a coloured rectangle under a
// picture that covers the screen), the step's comment, and one single-touch listener that
// swallows what it claims, registered while the step is on the stage.
#pragma once

#include "UI/BaseLayer.h"
#include "UI/IGuide.h"
#include "UI/ScreenTouchListener.h"

namespace engine {
class DrawNode;
class Label;
class Sprite;
class Touch;
}  // namespace engine

class GuideLayer : public BaseLayer, public IGuide {
public:
    bool finished() override { return _guideFinished; }

    void onEnter() override;
    void onExit() override;

    engine::DrawNode* getBackground() const { return _guideBackground; }
    // Null when the picture could not be loaded.
    engine::Sprite* getPicture() const { return _guidePicture; }
    engine::Label* getComment() const { return _guideComment; }

protected:
    GuideLayer() = default;

    // Initialises the plain layer, takes the visible size and builds the backdrop.
    bool initStep(const char* picture);
    void createBackground(const char* picture);
    // A label of the comment's font, size and colour with the text of `key`, `width` wide with
    // a free height, centred and anchored at its middle at `centre`; added to the layer.
    engine::Label* createCommentLabel(const char* key, float width, const engine::Vec2& centre);

    // True claims the touch: only then do its moves and end reach the step.
    virtual bool onTouchBegan(engine::Touch* touch) = 0;
    virtual void onTouchMoved(engine::Touch*) {}
    virtual void onTouchEnded(engine::Touch*) {}

    // Exists only while the step is on the stage.
    ScreenTouchListener _guideListener;
    bool _guideFinished = false;
    engine::Size _guideSize;
    // Children of the layer.
    engine::DrawNode* _guideBackground = nullptr;
    engine::Sprite* _guidePicture = nullptr;
    engine::Label* _guideComment = nullptr;
};
