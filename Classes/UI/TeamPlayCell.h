// One member row of the team lobby: portrait and name; the own row renames the player in an edit
// box, and the leader's view of another row opens that member's pop-up.
#pragma once

#include <cstdint>
#include <string>

#include "Server/GameRecords.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/EditBoxDelegate.h"
#include "engine/Label.h"
#include "engine/LayoutMemberAssigner.h"
#include "engine/LayoutSelectorResolver.h"
#include "engine/Sprite.h"
#include "engine/TableViewCell.h"

class TeamPlayView;

class TeamPlayCell : public engine::LayoutSelectorResolver,
                     public engine::LayoutMemberAssigner,
                     public engine::TableViewCell,
                     public engine::EditBoxDelegate {
public:
    // Null when the row or its layout "TeamPlayCell" cannot be made.
    static TeamPlayCell* create();

    bool init() override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // Shows `member` of the team led by `leader` in `view`, the row lying at `y`.
    void setData(game::account_info_main member, std::uint64_t leader, TeamPlayView* view, float y);
    // Own row: a generated name. Another row, for the leader: that member's pop-up.
    void onExtClick(engine::Ref* sender, engine::Control::EventType event);
    // The own row's rename; a blank name is replaced by a generated one.
    void editBoxReturn(engine::EditBox* box) override;

    // The layout's members; any may be missing, and is then left alone. The edit box is the
    // own row's, made in code and owned by m_nickName.
    CCSafeObject<engine::Sprite> m_headIcon;
    CCSafeObject<engine::Sprite> m_sexIcon;
    CCSafeObject<engine::Sprite> m_btnIcon;
    CCSafeObject<engine::Label> m_playerName;
    CCSafeObject<engine::Label> m_tipLabel;
    CCSafeObject<engine::Node> m_nickName;
    CCSafeObject<engine::Node> m_editNickName;
    CCSafeObject<engine::ControlButton> m_extBtn;
    engine::EditBox* m_editBox = nullptr;

protected:
    TeamPlayCell() = default;

private:
    void showOwnRow(const std::string& ownName);
    void showOtherRow(bool viewedByLeader);
    // Stores the edit box's text as the player's name while logged in.
    void storeName() const;

    game::account_info_main _member;
    TeamPlayView* _view = nullptr;
    std::uint64_t _leader = 0;
    float _rowPosition = 0.0f;
};
