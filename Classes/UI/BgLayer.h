// The lobby frame, built from the layout document "BgView": the player's name, level and
// portrait, the buttons that open the user information, skin choice, settings, shop and daily
// sign-in, and the mark of an unclaimed sign-in reward. It holds the hall panel and, above it,
// the dialogs its buttons open, and keeps the data hub ticking every frame.
#pragma once

#include <string>

#include "UI/BaseCCBLayer.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

class MainLayer;

class BgLayer : public BaseCCBLayer {
public:
    // Tags of the dialogs of which the frame shows at most one.
    static constexpr int kUserInfoTag = 300;
    static constexpr int kSignInTag = 400;
    static constexpr float kPortraitWidth = 50;

    // Null when the frame cannot be made.
    static BgLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void createLoginPanel();
    // The notifications' handlers.
    void changeHead();
    void setIsSigned();
    void enableTips();
    void disableTips();

    void onInfoClick(engine::Ref* sender, engine::Control::EventType event);
    void onSkinClick(engine::Ref* sender, engine::Control::EventType event);
    void onMusicClick(engine::Ref* sender, engine::Control::EventType event);
    void onShopClick(engine::Ref* sender, engine::Control::EventType event);
    void onSignClick(engine::Ref* sender, engine::Control::EventType event);

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    MainLayer* getLoginPanel() const { return _loginPanel; }

    CCSafeObject<engine::Node> m_tipsNode;
    CCSafeObject<engine::Sprite> m_userPortrait;
    CCSafeObject<engine::Sprite> m_signTip;
    CCSafeObject<engine::Label> m_userNameLabel;
    CCSafeObject<engine::Label> m_level;
    CCSafeObject<engine::ControlButton> m_infoBtn;
    CCSafeObject<engine::ControlButton> m_skinBtn;
    CCSafeObject<engine::ControlButton> m_shopBtn;
    CCSafeObject<engine::ControlButton> m_musicBtn;
    CCSafeObject<engine::ControlButton> m_signBtn;

private:
    BgLayer();

    void showPortrait(const std::string& face);
    void showUserInfo(int tab);
    // Puts `dialog` into the dialog container under `tag`, replacing the one there.
    void replaceTagged(engine::Node* dialog, int tag);
    void setPanelScale(float scale);

    // A view into the frame's own tree.
    MainLayer* _loginPanel = nullptr;
};
