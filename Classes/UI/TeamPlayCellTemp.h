// The team lobby's pop-up for one member row, seen by the leader: remove the member from the
// team, or add a remark (a button that does nothing).
#pragma once

#include <cstdint>
#include <string>

#include "UI/BaseCCBLayer.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"

class TeamPlayCellTemp : public BaseCCBLayer {
public:
    // Null when the pop-up or its layout "TeamPlayCellTemp" cannot be made.
    static TeamPlayCellTemp* create(std::uint64_t uid);

    // Loads the layout and titles the buttons for the member `uid`.
    virtual bool initWithUid(std::uint64_t uid);

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    void onRemarkClick(engine::Ref* sender, engine::Control::EventType event);
    // Asks the server to remove the member; the rows change with its next team record.
    void onBootClick(engine::Ref* sender, engine::Control::EventType event);

    std::uint64_t getUid() const { return _uid; }

    // The layout's members; either may be missing, and is then left alone.
    CCSafeObject<engine::ControlButton> m_remarkBtn;
    CCSafeObject<engine::ControlButton> m_bootBtn;

protected:
    TeamPlayCellTemp() = default;

private:
    std::uint64_t _uid = 0;
};
