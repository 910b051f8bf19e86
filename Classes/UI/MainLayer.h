// The hall panel at the centre of the lobby, built from the layout document "MainScene": the
// nickname box with its random-name button, the battle and team buttons, and the drop-down
// server list (a placeholder of four rows that selects nothing). The nickname becomes the
// account's player name only when a battle or a team is started.
#pragma once

#include <string>

#include "UI/BaseCCBLayer.h"
#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/EditBoxDelegate.h"
#include "engine/Label.h"
#include "engine/TableView.h"
#include "engine/TableViewDataSource.h"
#include "engine/TableViewDelegate.h"

class MainLayer : public BaseCCBLayer,
                  public engine::EditBoxDelegate,
                  public engine::TableViewDelegate,
                  public engine::TableViewDataSource {
public:
    static constexpr std::size_t kServerRows = 4;

    // Null when the panel cannot be made.
    static MainLayer* create();

    bool init() override;

    void onRefreshClick(engine::Ref* sender, engine::Control::EventType event);
    void onStartGame(engine::Ref* sender, engine::Control::EventType event);
    void onTeamClick(engine::Ref* sender, engine::Control::EventType event);
    void onDropDownClick(engine::Ref* sender, engine::Control::EventType event);
    void updateServerDropList();

    void editBoxReturn(engine::EditBox* box) override;

    engine::Size sizeForCellAtIndex(engine::TableView* table, std::size_t index) override;
    engine::Size sizeForCells(engine::TableView* table) override;
    engine::TableViewCell* cellAtIndex(engine::TableView* table, std::size_t index) override;
    std::size_t numberOfCells(engine::TableView* table) override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // Views into the panel's own tree, so not retained.
    engine::Node* m_nameNode = nullptr;
    engine::Node* m_droplistNode = nullptr;
    engine::Node* m_infoList = nullptr;
    engine::EditBox* m_editBox = nullptr;
    engine::TableView* m_tableView = nullptr;
    engine::Label* m_name_title = nullptr;
    engine::Label* m_server_title = nullptr;
    engine::ControlButton* m_start_game_btn = nullptr;
    engine::ControlButton* m_teamBtn = nullptr;
    engine::Label* m_teamTip = nullptr;

private:
    MainLayer() = default;

    void makeNameBox();
    std::string nickname() const;
    void setNickname(const std::string& name);
    // Stores the nickname as the player name, while logged in.
    void storeNickname();
};
