// The top layer of the battle: a floating stick and the split, eject, voice and configuration
// buttons turned into the hub's moves, splits and ejects; the head-up widgets, refreshed ten
// times a second from the current snapshot; the exit prompt and the rebirth dialog; and, as the
// voice-chat delegate, the panels shown while the player records and while a message plays.
// Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Platform/HyphenateDelegate.h"
#include "Server/ClientMessages.h"
#include "UI/BaseLayer.h"
#include "Util/CCSafeObject.h"
#include "engine/Types.h"

class BasicRoundButton;
class ButtonConfig;
class ButtonEmit;
class ButtonSplit;
class ButtonVoice;
class KnockDownCounter;
class LabelGameTime;
class LabelWeight;
class TopChart;

namespace engine {
class AnimationManager;
class DrawNode;
class Event;
class EventListenerTouchAllAtOnce;
class Label;
class Node;
class Sprite;
class Touch;
}  // namespace engine

class InteractLayer : public BaseLayer, public HyphenateDelegate {
public:
    // Seconds toward the next head-up refresh, shared by every battle and never reset: a new
    // battle goes on from the last one's remainder.
    static float hudTickAccumulator;

    static InteractLayer* create();
    ~InteractLayer() override;

    void drawControls();
    void onTouchesStart(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMove(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesStop(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // The system took the touches away: they end without doing what a release would.
    void onTouchesCancel(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void triggerButtonVoice();
    void voiceAnimCallback();

    void onEnterRoom(HyphenateError error) override;
    void onVoiceRecordStart(HyphenateError error) override;
    void onVoiceRecordStop(HyphenateError error) override;
    void onVoicePlayStart(HyphenateError error, std::string sender) override;
    void onVoicePlayEnd(HyphenateError error) override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The stick's (angle, length over the stick radius), sent with every move, split and eject.
    const engine::Vec2& getStickVector() const { return _stickVector; }
    const engine::Vec2& getStickCenter() const { return _stickCenter; }
    engine::Touch* getStickTouch() const { return _stickTouch; }
    bool isEmitHeld() const { return _emitHeld; }
    engine::DrawNode* getStickBase() const { return _stickBase; }
    engine::Sprite* getStickHandle() const { return _stickHandle; }
    ButtonSplit* getButtonSplit() const { return _buttonSplit; }
    ButtonEmit* getButtonEmit() const { return _buttonEmit; }
    ButtonConfig* getButtonConfig() const { return _buttonConfig; }
    ButtonVoice* getButtonVoice() const { return _buttonVoice; }
    LabelWeight* getLabelWeight() const { return _labelWeight; }
    LabelGameTime* getLabelGameTime() const { return _labelGameTime; }
    TopChart* getTopChart() const { return _topChart; }
    KnockDownCounter* getKnockDownCounter() const { return _knockDownCounter; }
    engine::Node* getVoiceRecordPanel() const { return _voiceRecordPanel; }
    engine::Node* getTalkingPanel() const { return _talkingPanel; }
    engine::Label* getTalkingLabel() const { return _talkingLabel; }
    engine::AnimationManager* getVoiceAnimation() const { return _voiceAnimation.get(); }

protected:
    InteractLayer();
    bool init() override;

private:
    // The touches that pressed the dialog and the buttons when an event began to end touches.
    struct Presses {
        const engine::Touch* dialog;
        const engine::Touch* split;
        const engine::Touch* emit;
        const engine::Touch* voice;
        const engine::Touch* config;
    };

    bool createControls();
    // The four round buttons, in the order a press tries them.
    std::array<BasicRoundButton*, 4> roundButtons() const;
    bool createWidgets();
    bool createVoiceRecordPanel();
    bool createTalkingPanel();
    // A touch as the hit tests take it: from the lower-left corner of the visible area.
    engine::Vec2 hitPoint(const engine::Touch* touch) const;
    bool pressControl(engine::Touch* touch, const engine::Vec2& point);
    void startStick(engine::Touch* touch);
    void releaseControls(const Presses& presses, engine::Touch* touch, const engine::Vec2& point);
    void endStick();
    void refreshHud();
    void stepEmit(float dt);
    void stepStick(bool tick);
    double stickRadius() const;
    game::stick_vector stickVector() const;

    CCSafeObject<engine::AnimationManager> _voiceAnimation;
    engine::Node* _voiceRecordPanel = nullptr;
    engine::Node* _talkingPanel = nullptr;
    engine::Label* _talkingLabel = nullptr;
    engine::DrawNode* _stickBase = nullptr;
    engine::Sprite* _stickHandle = nullptr;
    ButtonSplit* _buttonSplit = nullptr;
    ButtonEmit* _buttonEmit = nullptr;
    ButtonConfig* _buttonConfig = nullptr;
    ButtonVoice* _buttonVoice = nullptr;
    LabelWeight* _labelWeight = nullptr;
    LabelGameTime* _labelGameTime = nullptr;
    TopChart* _topChart = nullptr;
    KnockDownCounter* _knockDownCounter = nullptr;
    CCSafeObject<engine::EventListenerTouchAllAtOnce> _touchListener;
    engine::Size _screenSize;
    bool _emitHeld = false;
    float _emitTimer = 0;
    engine::Touch* _stickTouch = nullptr;
    engine::Vec2 _stickVector;
    engine::Vec2 _stickCenter;
    engine::Vec2 _stickPosition;
};
