/*
 * Turns touches into stick, button and dialog state, and lets update() turn that state into hub
 * calls frame by frame. A new finger is offered to the dialog first, then to the round buttons;
 * the first finger of an event, if it lands on neither, starts the stick. Splits, voice, exit and
 * rebirth act when a finger lifts, while moves and held ejects are paced by timers in update().
 * All moves, splits and ejects send the vector that stepStick() last stored. init() builds
 * controls and panels before it registers for voice callbacks, because those use the panels
 * unchecked.
 */
#include "UI/InteractLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <new>
#include <utility>

#include "Data/CoordinateConverter.h"
#include "Data/DataManager.h"
#include "Data/GameConfig.h"
#include "Platform/HyphenateManager.h"
#include "Platform/SoundManager.h"
#include "UI/ButtonConfig.h"
#include "UI/ButtonEmit.h"
#include "UI/ButtonSplit.h"
#include "UI/ButtonVoice.h"
#include "UI/HudText.h"
#include "UI/KnockDownCounter.h"
#include "UI/LabelGameTime.h"
#include "UI/LabelWeight.h"
#include "UI/SkinManager.h"
#include "UI/StickLook.h"
#include "UI/TopChart.h"
#include "Util/ISingleton.h"
#include "engine/AnimationManager.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"

namespace {

// Paces the stick as well as the widgets: stepStick() sends a move only in a frame where this tick
// fell, so changing it also changes how often onPlayerMove() is called.
constexpr double kHudTickSeconds = 0.1;
constexpr double kEmitRepeatSeconds = 0.1;
constexpr float kVoiceCountDownSeconds = 5.0f;
constexpr float kVoiceCoolDownSeconds = 30.0f;

// Both voice panels sit at this share of the window (design) size.
constexpr float kPanelX = 0.5f;
constexpr float kPanelY = 0.8f;
constexpr float kPanelFontSize = 24;
constexpr float kRecordLabelDrop = 60;
const engine::Size kTalkingBackdrop{360, 30};
// Measured from the panel's centre. The backdrop spans -180 to 180, the icon sits at -160, and the
// label runs from -140 to -140 + 310 = 170, which ends 10 units inside the right edge. Change the
// widths and offsets together.
constexpr float kTalkingIconX = -160;
constexpr float kTalkingLabelX = -140;
constexpr float kTalkingLabelWidth = 310;
constexpr const char* kSystemFont = "Arial";

DataManager& hub() { return DataManager::instance(); }
const GameConfig& config() { return GameConfig::instance(); }

}  // namespace

float InteractLayer::hudTickAccumulator = 0;

InteractLayer* InteractLayer::create() {
    auto* layer = new (std::nothrow) InteractLayer();
    return engine::finishCreate(layer, layer && layer->init());
}

InteractLayer::InteractLayer() { _backKeyEnabled = true; }

// A voice callback after the battle (a message that ends in the lobby) must not reach a layer
// that is gone.
InteractLayer::~InteractLayer() { HyphenateManager::instance().clearDelegate(this); }

bool InteractLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    _screenSize = engine::Director::getInstance()->getVisibleSize();
    if (!createControls() || !createWidgets()) {
        return false;
    }
    if (!createVoiceRecordPanel() || !createTalkingPanel()) {
        return false;
    }
    HyphenateManager& voice = HyphenateManager::instance();
    // With no stored choice, voice counts as switched on.
    voice.setVoiceEnabled(engine::UserDefault::getInstance().getBoolForKey(
        config()._userReferenceKey.isVoiceOn.c_str(), true));
    // Registered only after every panel and button exists: the voice callbacks dereference
    // _buttonVoice, both panels and the talking label without a null check.
    voice.setDelegate(this);
    drawControls();
    return true;
}

bool InteractLayer::createControls() {
    _stickBase = engine::DrawNode::create();
    _stickHandle = engine::Sprite::create();
    _buttonEmit = ButtonEmit::create();
    _buttonSplit = ButtonSplit::create();
    // Checked as a group before any node becomes a child. After this, drawControls(), the touch
    // handlers and the update steps use these pointers unchecked. They are plain pointers, so the
    // nodes live through the scene graph, not through this class.
    if (!_stickBase || !_stickHandle || !_buttonEmit || !_buttonSplit) {
        return false;
    }
    _stickBase->setVisible(false);
    _stickHandle->setVisible(false);
    for (engine::Node* node : std::initializer_list<engine::Node*>{_stickBase, _stickHandle,
                                                                   _buttonEmit, _buttonSplit}) {
        addChild(node);
    }
    return true;
}

bool InteractLayer::createWidgets() {
    _labelWeight = LabelWeight::create();
    // The widgets get callables rather than values, so the time left, the team mode and the player
    // names are read from the hub whenever a widget asks.
    _labelGameTime = LabelGameTime::create([] { return hub().getGameLeftTime(); });
    _topChart = TopChart::create({[] { return hub().isTeamNode(); },
                                  [](std::uint32_t id) { return hub().getPlayerName(id); }});
    _knockDownCounter = KnockDownCounter::create(hub()._gameStatus);
    _buttonVoice = ButtonVoice::create();
    _buttonConfig = ButtonConfig::create();
    if (!_labelWeight || !_labelGameTime || !_topChart || !_knockDownCounter || !_buttonVoice ||
        !_buttonConfig) {
        return false;
    }
    _knockDownCounter->setVisible(false);
    // Voice starts switched off. onEnterRoom() switches it on once the room is joined with code 0;
    // after that the record and playback callbacks toggle it.
    _buttonVoice->changeButtonState(false);
    // Hidden, yet it still takes touches: its hit test looks at position and state only.
    _buttonVoice->setVisible(false);
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{_labelWeight, _labelGameTime, _topChart,
                                              _knockDownCounter, _buttonVoice, _buttonConfig}) {
        addChild(node);
    }
    return true;
}

// A layout that cannot be loaded leaves the panel with its label only.
bool InteractLayer::createVoiceRecordPanel() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    _voiceRecordPanel = engine::Node::create();
    // Only the panel node itself is required, because the record callbacks show and hide it. The
    // layout, its animation and the label are each optional below.
    if (!_voiceRecordPanel) {
        return false;
    }
    _voiceRecordPanel->setPosition(kPanelX * window.width, kPanelY * window.height);
    _voiceRecordPanel->setVisible(false);
    addChild(_voiceRecordPanel);

    engine::Vec2 rootPosition;
    engine::LayoutLoader loader;
    if (engine::Node* root = loader.load("VoiceRecord", this)) {
        _voiceRecordPanel->addChild(root);
        rootPosition = root->getPosition();
        _voiceAnimation = loader.getAnimationManager();
    }
    if (_voiceAnimation) {
        // Restarting sequence 0 from its own completion callback makes the animation loop. The
        // callback must be set before the first run, or a finished first pass would have nothing
        // to start the next.
        _voiceAnimation->setCompletionCallback([this] { voiceAnimCallback(); });
        _voiceAnimation->runSequence(0, 0.0f);
    }
    engine::Label* talking = engine::Label::createWithSystemFont(
        "You are talking now!", kSystemFont, kPanelFontSize, engine::Size::ZERO,
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (talking) {
        talking->setColor(engine::Color3B::WHITE);
        talking->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Placed relative to the layout's root, so the label follows if the layout is moved.
        // Without a layout the offset counts from rootPosition's initial value.
        talking->setPosition(rootPosition.x, rootPosition.y - kRecordLabelDrop);
        _voiceRecordPanel->addChild(talking);
    }
    return true;
}

bool InteractLayer::createTalkingPanel() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    _talkingPanel = engine::Node::create();
    engine::LayerColor* backdrop =
        engine::LayerColor::create(engine::Color4B(config().hudBackgroundColor),
                                   kTalkingBackdrop.width, kTalkingBackdrop.height);
    engine::Sprite* speaker = engine::Sprite::create();
    _talkingLabel = engine::Label::createWithSystemFont(
        "", kSystemFont, kPanelFontSize, engine::Size(kTalkingLabelWidth, 0),
        engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    // Stricter than the record panel: all four parts must exist, since the code below and
    // onVoicePlayStart() use them without checks.
    if (!_talkingPanel || !backdrop || !speaker || !_talkingLabel) {
        return false;
    }
    _talkingPanel->setPosition(kPanelX * window.width, kPanelY * window.height);
    _talkingPanel->setVisible(false);
    // Shifted by half its size, to (-180, -15), so that the 360 by 30 bar is centred on the
    // panel's origin.
    backdrop->setPosition(-kTalkingBackdrop.width / 2, -kTalkingBackdrop.height / 2);
    ISingleton<SkinManager>::instance().loadUISkin(SkinManager::BtnVolume, speaker);
    speaker->setPosition(kTalkingIconX, 0);
    _talkingLabel->setColor(engine::Color3B::WHITE);
    _talkingLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    _talkingLabel->setPosition(kTalkingLabelX, 0);
    _talkingPanel->addChild(backdrop);
    _talkingPanel->addChild(speaker);
    _talkingPanel->addChild(_talkingLabel);
    addChild(_talkingPanel);
    return true;
}

// Repacks the polar pair for the hub: x holds the angle, y the length as a share of the stick
// radius, so 1 means a finger exactly on the rim.
game::stick_vector InteractLayer::stickVector() const {
    game::stick_vector vector;
    vector.angle = _stickVector.x;
    vector.speed = _stickVector.y;
    return vector;
}

// Derived from the height alone, so a wider screen of the same height keeps the same stick.
double InteractLayer::stickRadius() const { return stick::radius(_screenSize.height); }

void InteractLayer::drawControls() {
    const float W = _screenSize.width;
    const float H = _screenSize.height;
    const float h = static_cast<float>(config().controlMarginRatio * H);
    const float m = 3 * h;

    // Drawn around the node's own origin. startStick() later moves the whole node under the
    // finger, so the ring needs no redrawing for each touch.
    stick::drawBase(_stickBase, engine::Vec2::ZERO, H);
    stick::dressHandle(_stickHandle, H);

    const double s = config().splitButtonRatio * H;
    const double e = config().emitButtonRatio * H;
    _buttonSplit->placeAsInBattle(_screenSize);
    _buttonEmit->setSize(e);
    // Leaves room on the right for the split button, two s wide, with a margin m on both sides of
    // it. With W = 1000, s = 60, e = 40 and m = 30 the centre falls at 1000 - 120 - 40 - 60 = 780,
    // and the button's right edge at 820.
    _buttonEmit->setPosition(static_cast<float>(W - 2 * s - e - 2 * m), static_cast<float>(e + m));
    _buttonVoice->setSize(e);
    _buttonVoice->setPosition(static_cast<float>(e + m), static_cast<float>(e + m));

    // The widgets are placed by their lower-left corner, so each subtracts its own size from the
    // edge it hangs on. A label 200 wide on a screen 1000 wide starts at 400 and ends at 600,
    // centred.
    const engine::Size label = hud::scaled(config().hudLabelSize, H);
    _labelWeight->setSize(label);
    _labelWeight->setPosition(h, H - h - label.height);
    _labelGameTime->setSize(label);
    _labelGameTime->setPosition((W - label.width) / 2, H - h - label.height);
    const engine::Size chart = hud::scaled(config().topChartSize, H);
    _topChart->setSize(chart);
    _topChart->setPosition(W - h - chart.width, H - h - chart.height);
    // Centres the rebirth box, the dialog's size after creation.
    const engine::Size dialog = hud::scaled(config().knockDownSizeTwoRows, H);
    _knockDownCounter->setPosition(W / 2 - dialog.width / 2, H / 2 - dialog.height / 2);
    // The configuration button's offsets are named after the voice button they once placed.
    _buttonConfig->setPosition(W - config().voiceButtonRightRatio * H,
                               H - config().voiceButtonTopRatio * H);
}

std::array<BasicRoundButton*, 4> InteractLayer::roundButtons() const {
    return {_buttonSplit, _buttonEmit, _buttonVoice, _buttonConfig};
}

// View coordinates grow downward, so y is flipped: on a screen 600 high, a touch at view y 100
// becomes 500. The stick does not use this; it works with the touch's own start and current
// locations.
engine::Vec2 InteractLayer::hitPoint(const engine::Touch* touch) const {
    const engine::Vec2 view = touch->getLocationInView();
    return {view.x, _screenSize.height - view.y};
}

void InteractLayer::onTouchesStart(const std::vector<engine::Touch*>& touches, engine::Event*) {
    bool startedOnControl = false;
    for (std::size_t index = 0; index < touches.size(); ++index) {
        engine::Touch* touch = touches[index];
        // pressControl() must stay left of the test on index, so that it runs for every finger.
        // Only the first finger's result decides whether a stick may start.
        if (pressControl(touch, hitPoint(touch)) && index == 0) {
            startedOnControl = true;
        }
    }
    if (touches.empty() || startedOnControl) {
        return;
    }
    startStick(touches.front());
}

bool InteractLayer::pressControl(engine::Touch* touch, const engine::Vec2& point) {
    // The dialog is tried before the buttons, so where they overlap it takes the touch. A press
    // elsewhere is reported to it through onPressOutside(), even if a button then claims that
    // touch.
    if (_knockDownCounter->hit(point) != KnockDownCounter::HIT_NOTHING) {
        _knockDownCounter->onPress(touch);
        return true;
    }
    _knockDownCounter->onPressOutside();
    for (BasicRoundButton* button : roundButtons()) {
        if (button->hit(point)) {
            button->onPress(touch);
            if (button == _buttonEmit) {
                // Arms the repeat in stepEmit(); the press itself ejects nothing.
                _emitHeld = true;
            }
            return true;
        }
    }
    return false;
}

// The ring is pulled toward the screen centre until its dominant axis is within R of it.
void InteractLayer::startStick(engine::Touch* touch) {
    _stickTouch = touch;
    const engine::Vec2 start = touch->getStartLocation();
    // Set here and not left to the first move event: update() may run before one arrives, and
    // would measure the offset from the previous stick's position.
    _stickPosition = start;
    const double R = stickRadius();
    const double dx = start.x - _screenSize.width / 2.0;
    const double dy = start.y - _screenSize.height / 2.0;
    const double dominant = std::max(std::fabs(dx), std::fabs(dy));
    if (dominant > R) {
        // Puts the centre R back from the finger along the longer axis, so the stick begins pushed
        // outward. On a 1000 by 600 screen with R = 60, a touch at (800, 300) has dx = 300 and
        // dominant = 300, which gives a centre at (740, 300). Being above R, dominant cannot be
        // zero in the division.
        _stickCenter = engine::Vec2(static_cast<float>(start.x - dx * R / dominant),
                                    static_cast<float>(start.y - dy * R / dominant));
    } else {
        _stickCenter = start;
    }
    _stickBase->setPosition(_stickCenter);
    _stickBase->setVisible(true);
    _stickHandle->setVisible(true);
}

void InteractLayer::onTouchesMove(const std::vector<engine::Touch*>& touches, engine::Event*) {
    bool emitHovered = false;
    for (engine::Touch* touch : touches) {
        // The stick's finger may slide across the buttons without hovering over them. Only its
        // position is stored here; stepStick() computes the vector in the next update.
        if (touch == _stickTouch) {
            _stickPosition = touch->getLocation();
            continue;
        }
        const engine::Vec2 point = hitPoint(touch);
        if (_buttonSplit->hit(point)) {
            _buttonSplit->onHover(touch);
        }
        if (_buttonEmit->hit(point) && _buttonEmit->onHover(touch)) {
            emitHovered = true;
        }
        if (_buttonVoice->hit(point)) {
            _buttonVoice->onHover(touch);
        }
    }
    _emitHeld = emitHovered;
}

void InteractLayer::onTouchesStop(const std::vector<engine::Touch*>& touches, engine::Event*) {
    // Read before any release acts, since an answer may change them.
    const Presses presses{_knockDownCounter->getPressTouch(), _buttonSplit->getPressTouch(),
                          _buttonEmit->getPressTouch(), _buttonVoice->getPressTouch(),
                          _buttonConfig->getPressTouch()};
    bool stickReleased = false;
    for (engine::Touch* touch : touches) {
        if (touch == _stickTouch) {
            stickReleased = true;
            continue;
        }
        releaseControls(presses, touch, hitPoint(touch));
    }
    if (stickReleased) {
        endStick();
    }
}

void InteractLayer::releaseControls(const Presses& presses, engine::Touch* touch,
                                    const engine::Vec2& point) {
    // An action needs both ends of a tap: the touch that pressed the control, taken from presses,
    // and a lift over that same control. onRelease() is called either way, so a finger that slid
    // off ends its press without acting.
    if (touch == presses.dialog) {
        _knockDownCounter->onRelease(touch);
        const int code = _knockDownCounter->hit(point);
        if (code == KnockDownCounter::HIT_BACK) {
            hub().onGameExit();
            _knockDownCounter->setVisible(false);
        } else if (code == KnockDownCounter::HIT_REBIRTH) {
            hub().onGameRebirth();
            _knockDownCounter->setVisible(false);
        }
    }
    if (touch == presses.split) {
        _buttonSplit->onRelease(touch);
        if (_buttonSplit->hit(point)) {
            hub().onPlayerSplit(stickVector());
        }
    }
    if (touch == presses.emit) {
        _buttonEmit->onRelease(touch);
        // Lifted anywhere, the finger holds the button no more; over it, time held since the
        // last repeat still counts as one eject.
        if (_buttonEmit->hit(point)) {
            if (_emitTimer > 0) {
                hub().onPlayerEmit(stickVector());
            }
            _emitTimer = 0;
        }
        _emitHeld = false;
    }
    if (touch == presses.voice) {
        _buttonVoice->onRelease(touch);
        if (_buttonVoice->hit(point)) {
            triggerButtonVoice();
        }
    }
    if (touch == presses.config) {
        _buttonConfig->onRelease(touch);
        if (_buttonConfig->hit(point)) {
            // Only opens the exit prompt. The battle is left when a later tap on the dialog gives
            // HIT_BACK above.
            _knockDownCounter->showExit();
        }
    }
}

void InteractLayer::onTouchesCancel(const std::vector<engine::Touch*>& touches, engine::Event*) {
    bool stickCancelled = false;
    for (engine::Touch* touch : touches) {
        if (touch == _stickTouch) {
            stickCancelled = true;
            continue;
        }
        // Every control is told, without a hit test, so no split, eject or dialog answer can
        // follow. The stick differs: it ends through endStick(), as on a lift, and so still sends
        // its last move.
        _knockDownCounter->onRelease(touch);
        for (BasicRoundButton* button : roundButtons()) {
            if (button->onRelease(touch) && button == _buttonEmit) {
                _emitHeld = false;
            }
        }
    }
    if (stickCancelled) {
        endStick();
    }
}

// The last vector goes out once more; it stays the one that splits and ejects send.
void InteractLayer::endStick() {
    // Sent without the dead-zone test and without waiting for a tick, unlike the moves from
    // stepStick().
    hub().onPlayerMove(stickVector());
    _stickBase->setVisible(false);
    _stickHandle->setVisible(false);
    _stickTouch = nullptr;
}

void InteractLayer::triggerButtonVoice() {
    HyphenateManager::instance().startRecordVoice();
    // The count-down and cool-down run whether or not the bridge took the recording.
    ButtonVoice* voice = _buttonVoice;
    // Recording is stopped by the end of the count-down, not by the finger: the tap has already
    // ended when this starts. The cool-down begins only inside that callback, so the two periods
    // never overlap.
    voice->doCountDown(kVoiceCountDownSeconds, [voice] {
        HyphenateManager::instance().stopRecordVoice();
        voice->doCoolDown(kVoiceCoolDownSeconds);
    });
}

void InteractLayer::voiceAnimCallback() {
    if (_voiceAnimation) {
        _voiceAnimation->runSequence(0, 0.0f);
    }
}

void InteractLayer::onEnterRoom(HyphenateError error) {
    // After a failed join the button keeps the switched-off state it got in createWidgets().
    if (error.code == 0) {
        _buttonVoice->changeButtonState(true);
    }
}

// Game sound is paused so that it does not mix with the voice. onVoiceRecordStop() undoes all
// three steps, so anything added here needs its counterpart there.
void InteractLayer::onVoiceRecordStart(HyphenateError) {
    SoundManager::instance().pause();
    _voiceRecordPanel->setVisible(true);
    _buttonVoice->changeButtonState(false);
}

void InteractLayer::onVoiceRecordStop(HyphenateError) {
    SoundManager::instance().resume();
    _voiceRecordPanel->setVisible(false);
    _buttonVoice->changeButtonState(true);
}

// The button is switched off during playback, and onVoicePlayEnd() switches it back on. The label
// is filled before the panel appears, so the previous sender's name is not shown.
void InteractLayer::onVoicePlayStart(HyphenateError, std::string sender) {
    SoundManager::instance().pause();
    _talkingLabel->setString(sender + " is talking");
    _talkingPanel->setVisible(true);
    _buttonVoice->changeButtonState(false);
}

void InteractLayer::onVoicePlayEnd(HyphenateError) {
    SoundManager::instance().resume();
    _talkingPanel->setVisible(false);
    _buttonVoice->changeButtonState(true);
}

void InteractLayer::onEnter() {
    BaseLayer::onEnter();
    // A new listener is made on each entry, because onExit() removes and drops the old one. Its
    // lambdas hold a bare pointer to this layer, so it must not stay registered after the layer
    // has left the stage.
    _touchListener = engine::EventListenerTouchAllAtOnce::create();
    _touchListener->onTouchesBegan = [this](const auto& touches, engine::Event* event) {
        onTouchesStart(touches, event);
    };
    _touchListener->onTouchesMoved = [this](const auto& touches, engine::Event* event) {
        onTouchesMove(touches, event);
    };
    _touchListener->onTouchesEnded = [this](const auto& touches, engine::Event* event) {
        onTouchesStop(touches, event);
    };
    _touchListener->onTouchesCancelled = [this](const auto& touches, engine::Event* event) {
        onTouchesCancel(touches, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
    scheduleUpdate();
}

void InteractLayer::onExit() {
    unscheduleUpdate();
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
        _touchListener.get());
    _touchListener = nullptr;
    HyphenateManager::instance().clearDelegate(this);
    BaseLayer::onExit();
}

void InteractLayer::update(float dt) {
    hudTickAccumulator += dt;
    const bool tick = hudTickAccumulator > kHudTickSeconds;
    if (tick) {
        // Subtracts the interval and does not reset, so the time over is kept. There is one
        // refresh per frame at most: after a frame of 0.25 s the accumulator holds 0.15, and the
        // next frame ticks again.
        hudTickAccumulator -= kHudTickSeconds;
        refreshHud();
    }
    // Ejects run before the stick is measured, so a repeat in this frame carries the vector of the
    // previous one.
    stepEmit(dt);
    stepStick(tick);
}

// The snapshot is copied under the cache's lock and drawn after it.
void InteractLayer::refreshHud() {
    {
        const FrameCacheManager::Reader reader(hub()._frameCacheManager);
        const client::data_frame& frame = reader.frame();
        _labelWeight->setWeight(frame.weight);
        _topChart->setData(frame.self_rank, frame.ranks);
    }
    _labelWeight->fill();
    _topChart->fill();
}

void InteractLayer::stepEmit(float dt) {
    if (!_emitHeld) {
        return;
    }
    _emitTimer += dt;
    if (static_cast<double>(_emitTimer) > kEmitRepeatSeconds) {
        hub().onPlayerEmit(stickVector());
        // Reset to zero, so here the time over is dropped. At 0.04 s per frame the timer reads
        // 0.04, 0.08, 0.12 and ejects on the third frame, one eject every 0.12 s. Leftover time
        // would otherwise shorten the next interval.
        _emitTimer = 0;
    }
}

void InteractLayer::stepStick(bool tick) {
    if (!_stickTouch) {
        return;
    }
    const double R = stickRadius();
    const engine::Vec2 offset = _stickPosition - _stickCenter;
    _stickVector = CoordinateConverter::cartesian2polar(offset);
    // Turns the length into a share of the radius, with no upper limit: with R = 60, a finger 90
    // away gives 1.5.
    _stickVector.y = static_cast<float>(_stickVector.y / R);
    // A resting finger still sends a move on every tick while it is outside the dead zone. Inside
    // it nothing is sent, yet the vector is updated and splits and ejects use it.
    if (tick && _stickVector.y > config().moveDeadZone) {
        hub().onPlayerMove(stickVector());
    }
    const float d = offset.length();
    if (d < R) {
        _stickHandle->setPosition(_stickPosition);
        return;
    }
    // Past the rim the handle stays on it, in the finger's direction: with R = 60 and an offset of
    // (90, 0) it is drawn at (60, 0) from the centre. Only the picture is limited, not the vector.
    // Shorter offsets returned above, so d is at least R here.
    _stickHandle->setPosition(static_cast<float>(_stickCenter.x + offset.x * R / d),
                              static_cast<float>(_stickCenter.y + offset.y * R / d));
}
