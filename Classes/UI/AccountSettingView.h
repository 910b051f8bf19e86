// The account tab of the settings dialog: portrait and name, the store link, the share with
// its reward of 10 coins at most once per UTC day, two buttons without a job yet (Facebook,
// logout) and five hint lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "UI/BaseCCBLayer.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

class AccountSettingView : public BaseCCBLayer {
public:
    static constexpr float kPortraitWidth = 110;
    static constexpr std::uint64_t kShareReward = 10;
    static constexpr float kToastSeconds = 2;
    static constexpr const char* kShareTitle = "Roll, eat and grow!";
    static constexpr const char* kShareTagline = "The arena where the biggest ball wins.";
    static constexpr const char* kShareProduct = "Rondivel";

    // Null when the initialisation fails.
    static AccountSettingView* create();

    bool init() override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // Bound from the layout; nothing to do yet.
    void onFacebookClick(engine::Ref* sender, engine::Control::EventType event);
    void onLogoutClick(engine::Ref* sender, engine::Control::EventType event);
    // Opens the app's page in the store, unless a press is still opening it.
    void onLikeClick(engine::Ref* sender, engine::Control::EventType event);
    // Shares the fixed message; the share button stays disabled until the result comes.
    void onShareClick(engine::Ref* sender, engine::Control::EventType event);

    bool isOpeningStore() const { return _openingStore; }

protected:
    AccountSettingView() = default;

    // True only while the store link is being opened.
    bool _openingStore = false;

private:
    CCSafeObject<engine::ControlButton> m_facebookBtn;
    CCSafeObject<engine::ControlButton> m_likeBtn;
    CCSafeObject<engine::ControlButton> m_shareBtn;
    CCSafeObject<engine::ControlButton> m_logoutBtn;
    CCSafeObject<engine::Node> m_infoNode;
    CCSafeObject<engine::Node> m_visitorNode;
    CCSafeObject<engine::Sprite> m_icon;
    CCSafeObject<engine::Label> m_userName;
    CCSafeObject<engine::Label> m_uid;
    CCSafeObject<engine::Label> m_tips;
    CCSafeObject<engine::Label> m_tip1;
    CCSafeObject<engine::Label> m_tip2;
    CCSafeObject<engine::Label> m_tip3;
    CCSafeObject<engine::Label> m_tip4;
    // Expires with the page: a share answered after the dialog or the tab dropped the page
    // still rewards, but no longer reaches the page's button.
    const std::shared_ptr<AccountSettingView*> _liveness =
        std::make_shared<AccountSettingView*>(this);
};
