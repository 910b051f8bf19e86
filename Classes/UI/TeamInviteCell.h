// One row of the team invitation dialog: portrait, name and status of a player, and the tick
// box of a player who is online.
#pragma once

#include <cstdint>
#include <string>

#include "Server/GameRecords.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "engine/Label.h"
#include "engine/LayoutMemberAssigner.h"
#include "engine/LayoutSelectorResolver.h"
#include "engine/Sprite.h"
#include "engine/TableViewCell.h"

class TeamInviteView;

class TeamInviteCell : public engine::LayoutSelectorResolver,
                       public engine::LayoutMemberAssigner,
                       public engine::TableViewCell {
public:
    // Null when the row or its layout "TeamInviteCell" cannot be made.
    static TeamInviteCell* create();

    // Loads the layout with both tick marks hidden.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // Only a touch in the tick box is the row's; ending there ticks or unticks an online player.
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);

    // Shows `player` of `view`'s list with its tick mark as `ticked` says.
    void setData(game::account_info_main player, TeamInviteView* view, bool ticked);

    // The layout's members; any may be missing, and is then left alone.
    CCSafeObject<engine::Sprite> m_select;
    CCSafeObject<engine::Sprite> m_unselect;
    CCSafeObject<engine::Sprite> m_headIcon;
    CCSafeObject<engine::Label> m_playerName;
    CCSafeObject<engine::Label> m_state;
    CCSafeObject<engine::Sprite> m_stateIcon;

protected:
    TeamInviteCell() = default;

private:
    void showStatus(std::uint32_t status, bool ticked);

    ScreenTouchListener _touchListener;
    TeamInviteView* _view = nullptr;
    std::uint64_t _uid = 0;
    std::uint32_t _status = 0;
};
