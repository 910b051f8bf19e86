/*
 * Turns a text into a timed box in the overlay slot. A call to show only schedules the work on the
 * root scene; when it runs, it clears the previous box, stores the text and seconds, and has
 * getDisplayNode build a new box from them. The box carries its own timer, which removes it and
 * then drops the singleton's reference, provided that it is still the current box.
 */
#include "UI/AlertPop.h"

#include "Data/GameConfig.h"
#include "GameManager.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/RemoveSelf.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kShowKey = "ALERT_SHOW";
constexpr const char* kBackdropFrame = "alertBg.png";
// In single precision, like the seconds, so that 0.01 itself is accepted.
constexpr float kShortestSeconds = 0.01f;
constexpr float kFontSize = 40.0f;
constexpr float kWrapWidth = 700.0f;
constexpr float kCapInset = 20.0f;
constexpr float kBackdropPadding = 30.0f;
constexpr float kHeightOnScreen = 0.8f;

// A nine-slice of the backdrop frame around `content`; null, with a log line, without the frame.
engine::Scale9Sprite* makeBackdrop(const engine::Size& content) {
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kBackdropFrame);
    if (!frame) {
        engine::log("AlertPop: no sprite frame %s, the message shows without its backdrop",
                    kBackdropFrame);
        return nullptr;
    }
    const engine::Size frameSize = frame->getOriginalSize();
    // Keeps a border of 20 unstretched on each side; a frame of 60 by 60 leaves a middle of 20 by
    // 20 to stretch.
    const engine::Rect insets(kCapInset, kCapInset, frameSize.width - 2 * kCapInset,
                              frameSize.height - 2 * kCapInset);
    engine::Scale9Sprite* backdrop = engine::Scale9Sprite::createWithSpriteFrame(frame, insets);
    backdrop->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The padding is the total for both sides: content of 200 by 40 gets a backdrop of 230 by 70,
    // 15 beyond it on each side.
    backdrop->setPreferredSize(
        engine::Size(content.width + kBackdropPadding, content.height + kBackdropPadding));
    return backdrop;
}

}  // namespace

void AlertPop::show(const std::string& text, float seconds) {
    if (text.empty() || seconds < kShortestSeconds) {
        engine::log("AlertPop::show : illegal content or countdown time");
        return;
    }
    // Text and seconds are captured by value, because the caller's string may be gone when the
    // next frame runs this.
    GameManager::instance().getRootScene()->scheduleOnce(
        [text, seconds](float) {
            AlertPop& pop = AlertPop::instance();
            // Clearing comes first because it also wipes the text and seconds, which must be in
            // place again before getDisplayNode reads them.
            pop.clear();
            pop._text = text;
            pop._seconds = seconds;
            pop._box = pop.getDisplayNode();
            GameManager::instance().addSceneBySlot(SceneSlot::OVERLAY, pop._box.get(), false);
        },
        0.0f, kShowKey);
}

void AlertPop::clear() {
    if (_box) {
        _box->removeFromParent();
        _box = nullptr;
    }
    _text.clear();
    _seconds = 0.0f;
}

engine::Node* AlertPop::getDisplayNode() {
    engine::Node* box = engine::Node::create();
    engine::Label* label = engine::Label::createWithSystemFont(
        _text, GameConfig::instance().defaultFontPath, kFontSize, engine::Size::ZERO,
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setTextColor(engine::Color4B::BLACK);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Short texts keep their natural width. The wrap is set before the backdrop is made, so the
    // backdrop is measured from the wrapped label.
    if (label->getContentSize().width > kWrapWidth) {
        label->setDimensions(kWrapWidth, 0.0f);
    }
    if (engine::Scale9Sprite* backdrop = makeBackdrop(label->getContentSize())) {
        box->addChild(backdrop);
    }
    box->addChild(label);

    // The callback comes after the removal and only compares the box's address with the current
    // one, without using the node behind it.
    box->runAction(engine::Sequence::create(engine::DelayTime::create(_seconds),
                                            engine::RemoveSelf::create(),
                                            engine::CallFunc::create([box] {
                                                AlertPop& pop = AlertPop::instance();
                                                // A newer box is left alone.
                                                if (pop._box.get() == box) {
                                                    pop._box = nullptr;
                                                }
                                            })));
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    box->setPosition(window.width / 2.0f, window.height * kHeightOnScreen);
    return box;
}
