// The team invitation dialog over the team lobby: players online now or recent teammates, in a
// table of rows, of whom the online ones can be ticked one by one or all at once; the invite
// button sends one invitation per ticked player. Ticks survive tab changes. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Server/GameRecords.h"
#include "UI/BaseCCBLayer.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "engine/TableViewDataSource.h"

class TeamInviteView : public BaseCCBLayer, public engine::TableViewDataSource {
public:
    // The size of every row.
    static constexpr float kCellWidth = 1000.0f;
    static constexpr float kCellHeight = 80.0f;

    // Null when the dialog or its layout "TeamInviteView" cannot be made.
    static TeamInviteView* create();
    // A list still awaited is not answered to a dialog that has gone.
    ~TeamInviteView() override;

    // Loads the layout and asks for the online players, input blocked until they come.
    bool init() override;
    void onEnter() override;
    // Cancels the lists awaited and gives input back.
    void onExit() override;
    // Pumps the data hub, which delivers the lists.
    void update(float dt) override;
    // Every touch that reaches the dialog stops here; one inside the tick-all box ticks or
    // unticks every online player.
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    engine::Size sizeForCellAtIndex(engine::TableView* table, std::size_t index) override;
    engine::Size sizeForCells(engine::TableView* table) override;
    engine::TableViewCell* cellAtIndex(engine::TableView* table, std::size_t index) override;
    std::size_t numberOfCells(engine::TableView* table) override;

    // Asks for the online players or the recent teammates, input blocked until they come.
    void getData(bool online);
    // The answer to either list: the rows anew, without the own player.
    void getAccountInfo(unsigned code, std::vector<game::account_info_main> list);

    void onOnlineClick(engine::Ref* sender, engine::Control::EventType event);
    void onRecentClick(engine::Ref* sender, engine::Control::EventType event);
    // Invites the ticked players in ascending uid, then closes.
    void onInviteClick(engine::Ref* sender, engine::Control::EventType event);
    void onCloseClick(engine::Ref* sender, engine::Control::EventType event);

    // The rows' ticks: whether a tick state is known for `uid`, and setting it.
    bool hasTickState(std::uint64_t uid) const;
    void setTicked(std::uint64_t uid, bool ticked);
    const std::set<std::uint64_t>& getTickedPlayers() const { return _tickedPlayers; }
    const std::vector<game::account_info_main>& getListedPlayers() const { return _listedPlayers; }
    engine::TableView* getTableView() const { return _tableView.get(); }

    // The layout's members; any may be missing, and is then left alone.
    CCSafeObject<engine::ControlButton> m_recentBtn;
    CCSafeObject<engine::ControlButton> m_onlineBtn;
    CCSafeObject<engine::ControlButton> m_inviteBtn;
    CCSafeObject<engine::Node> m_listNode;
    CCSafeObject<engine::Sprite> m_select;
    CCSafeObject<engine::Sprite> m_unselect;
    CCSafeObject<engine::Label> m_nameLabel;
    CCSafeObject<engine::Label> m_stateLabel;
    CCSafeObject<engine::Label> m_selectLabel;

protected:
    TeamInviteView() = default;

private:
    void showTab(bool online);
    void tickAll(bool ticked);
    void cancelQueries();

    std::set<std::uint64_t> _tickedPlayers;
    std::map<std::uint64_t, bool> _tickStates;
    ScreenTouchListener _touchListener;
    CCSafeObject<engine::TableView> _tableView;
    std::vector<game::account_info_main> _listedPlayers;
    // A list was asked for and has not come yet.
    bool _awaitingList = false;
};
