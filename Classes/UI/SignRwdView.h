// The lobby's daily sign-in dialog, built from the layout document "SignRwdView": one cell per
// day of the week's rewards and the claim button, enabled while today's reward is waiting.
// Modal: it takes every touch while it is on the stage.
#pragma once

#include <string>

#include "Data/AccountDataManager.h"
#include "Data/DailySignTreasure.h"
#include "UI/BaseCCBLayer.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"

class SignRwdView : public BaseCCBLayer {
public:
    static constexpr unsigned kDays = AccountDataManager::kSignInCycleDays;
    static constexpr float kToastSeconds = 1.0f;

    // Null when the dialog cannot be made.
    static SignRwdView* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Rebuilds the seven cells from the day table and the cell count.
    void initList();
    void onCloseClick(engine::Ref* sender, engine::Control::EventType event);
    void onReceiveClick(engine::Ref* sender, engine::Control::EventType event);

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    int getCellCount() const { return _cellCount; }

    CCSafeObject<engine::Node> m_listNode;
    CCSafeObject<engine::ControlButton> m_rwdBtn;
    CCSafeObject<engine::Label> m_title;
    CCSafeObject<engine::Label> m_tipLabel;

private:
    SignRwdView() = default;

    // The row of `day`; a day the table lacks becomes a row of zeros.
    DailySignTreatureItem rowOf(unsigned day);

    ScreenTouchListener _touchListener;
    DailySignTreasure::table_t _days;
    // Claimed rewards, plus one while today's is unclaimed, within the week being claimed: 1 to 7.
    int _cellCount = 0;
};
