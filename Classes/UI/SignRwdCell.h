// One day of the daily sign-in dialog, built from the layout document "SignRwdCell": the day,
// its reward, and whether it is claimed, claimable today or still to come.
#pragma once

#include <string>

#include "Data/DailySignTreasure.h"
#include "UI/BaseCCBLayer.h"
#include "Util/CCSafeObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

class SignRwdCell : public BaseCCBLayer {
public:
    // `count` is the number of claimed rewards, plus one while today's is unclaimed. Null when
    // the cell cannot be made.
    static SignRwdCell* create(int count, DailySignTreatureItem item);

    using BaseCCBLayer::init;
    bool init(int count, DailySignTreatureItem item);
    void setData(int count, DailySignTreatureItem item);

    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    CCSafeObject<engine::Node> m_receivedBg;
    CCSafeObject<engine::Node> m_receiveBg;
    CCSafeObject<engine::Node> m_receivedTip;
    CCSafeObject<engine::Label> m_dayNum;
    CCSafeObject<engine::Label> m_num;
    CCSafeObject<engine::Label> m_receivedTipLabel;
    CCSafeObject<engine::Sprite> m_canReceive;
    CCSafeObject<engine::Sprite> m_receiveSprite;

private:
    SignRwdCell() = default;

    void showClaimed();
    void showClaimable();
    void showToCome();
};
