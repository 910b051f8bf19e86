// The team lobby: the team's name and member count, one row per member, and for the leader the
// start and invite buttons and a pop-up per member row to remove that member. It follows the
// team as the server reports it and pumps the data hub every frame. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Data/TeamInfo.h"
#include "Server/ServerMessages.h"
#include "UI/BaseCCBLayer.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

class TeamPlayView : public BaseCCBLayer {
public:
    // The pop-up row position while no member pop-up is open.
    static constexpr float kNoPopup = -1.0f;

    // Null when the initialisation fails.
    static TeamPlayView* create(const TeamInfo& team);

    // Loads "TeamPlayView" and shows `team`; the leader viewing his own team is added to its
    // members. False when the layer or its document cannot be made.
    virtual bool initWithTeamInfo(TeamInfo team);

    void onEnter() override;
    void onExit() override;
    // Pumps the data hub, whose team answers rebuild the rows or leave the screen.
    void update(float dt) override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // Rebuilds the rows from `team`; the team-info listener while on stage.
    void getTeamInfo(const TeamInfo& team);
    // The team-error listener: codes 1 and 3 mean the team is gone.
    void onTeamError(const game::s2c_team_error& error);

    void onStartGame(engine::Ref* sender, engine::Control::EventType event);
    void onInviteClick(engine::Ref* sender, engine::Control::EventType event);
    void onCloseClick(engine::Ref* sender, engine::Control::EventType event);

    // A member row's button, viewed by the leader: closes the pop-up open for the row at `rowY`,
    // or opens the pop-up of `uid` there in place of any other.
    void toggleMemberPopup(float rowY, std::uint64_t uid);
    float getPopupRowPosition() const { return _popupRowPosition; }
    const std::string& getTeamName() const { return _teamName; }

    // The layout's members; any may be missing, and is then left alone.
    CCSafeObject<engine::Node> m_rootNode;
    CCSafeObject<engine::ControlButton> m_startBtn;
    CCSafeObject<engine::ControlButton> m_inviteBtn;
    CCSafeObject<engine::Node> m_listNode;
    CCSafeObject<engine::Sprite> m_add;
    CCSafeObject<engine::Label> m_teamName;
    CCSafeObject<engine::Node> m_showNode;

protected:
    TeamPlayView() = default;

private:
    void addRow(const game::account_info_main& member, std::uint64_t leader, float y);

    float _popupRowPosition = kNoPopup;
    ScreenTouchListener _touchListener;
    std::string _teamName;
};
