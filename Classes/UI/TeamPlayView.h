// The team lobby, a stand-in that only keeps the team it was opened for until the lobby itself
// is built.
#pragma once

#include "Data/TeamInfo.h"
#include "UI/BaseCCBLayer.h"

class TeamPlayView : public BaseCCBLayer {
public:
    // Null when the initialisation fails.
    static TeamPlayView* create(const TeamInfo& team);

    const TeamInfo& getTeam() const { return _team; }

private:
    TeamPlayView() = default;

    TeamInfo _team;
};
