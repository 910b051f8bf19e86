/*
 * Gives a tutorial step its size, backdrop, comment label and touch input. A derived init calls
 * initStep first, because the _guideSize taken there scales the picture and places what the step
 * adds later. Touches arrive between onEnter and onExit, through callbacks that forward to the
 * step's virtual handlers.
 */
#include "UI/GuideLayer.h"

#include <algorithm>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "UI/HudText.h"
#include "UI/ScreenTouchListener.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

bool GuideLayer::initStep(const char* picture) {
    if (!BaseLayer::init()) {
        return false;
    }
    _guideSize = engine::Director::getInstance()->getVisibleSize();
    createBackground(picture);
    return true;
}

void GuideLayer::createBackground(const char* picture) {
    _guideBackground = engine::DrawNode::create();
    _guideBackground->drawSolidRect(engine::Vec2::ZERO,
                                    engine::Vec2(_guideSize.width, _guideSize.height),
                                    GameConfig::instance().guideBackgroundColor);
    addChild(_guideBackground);

    _guidePicture = engine::Sprite::create(picture);
    // The coloured rectangle then remains as the whole backdrop, and the step still starts.
    if (!_guidePicture) {
        return;
    }
    const engine::Size size = _guidePicture->getContentSize();
    // The larger ratio wins: a 500 x 400 picture on a 1000 x 600 screen has ratios 2 and 1.5, is
    // scaled by 2 and loses 200 of its 800 points of height. An empty picture would divide by
    // zero.
    if (size.width > 0 && size.height > 0) {
        // Covers the whole screen; what is too much is cut at the top or the right.
        _guidePicture->setScale(
            std::max(_guideSize.width / size.width, _guideSize.height / size.height));
    }
    _guidePicture->setAnchorPoint(engine::Vec2::ZERO);
    _guidePicture->setPosition(engine::Vec2::ZERO);
    addChild(_guidePicture);
}

engine::Label* GuideLayer::createCommentLabel(const char* key, float width,
                                              const engine::Vec2& centre) {
    const GameConfig& config = GameConfig::instance();
    return hud::addLabel(this, lang(key), config.guideFontSize, config.guideTextColor, centre,
                         hud::kMiddle, engine::TextHAlignment::CENTER, engine::Size(width, 0));
}

void GuideLayer::onEnter() {
    BaseLayer::onEnter();
    // The callbacks hold a bare `this`, so the listener must not outlive the layer's time on the
    // stage; onExit stops it before the base class leaves.
    _guideListener.start(
        this, true, [this](engine::Touch* touch) { return onTouchBegan(touch); },
        [this](engine::Touch* touch) { onTouchEnded(touch); },
        [this](engine::Touch* touch) { onTouchMoved(touch); });
}

void GuideLayer::onExit() {
    _guideListener.stop();
    BaseLayer::onExit();
}
