// The lobby's settings dialog: the account tab (AccountSettingView) and the game tab (the sound
// settings, MusicLayer) in one content area, and a close button. Modal: while it is on the
// stage it takes every touch, so nothing below it reacts.
#pragma once

#include <string>

#include "UI/BaseCCBLayer.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"

class SettingView : public BaseCCBLayer {
public:
    // Null when the initialisation fails.
    static SettingView* create();

    // Opens on the account tab.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    void onCloseClick(engine::Ref* sender, engine::Control::EventType event);
    // Each tab press drops the page shown and makes a fresh one.
    void onAccountClick(engine::Ref* sender, engine::Control::EventType event);
    void onGameClick(engine::Ref* sender, engine::Control::EventType event);

protected:
    SettingView() = default;

private:
    ScreenTouchListener _touchListener;
    CCSafeObject<engine::ControlButton> m_accountBtn;
    CCSafeObject<engine::ControlButton> m_gameBtn;
    CCSafeObject<engine::Node> m_showNode;
};
