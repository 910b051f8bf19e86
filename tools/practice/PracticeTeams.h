// The teams of the practice server: a leader and up to four members, invitations, and the
// answers each request gives, as notices to the accounts concerned. A team record lists the
// members without the leader; the requester's answer echoes its token, everyone else's carries 0.
//
// Error codes: 1 the account is in no team (also what a removed member hears), 2 the request is
// refused, 3 the team has broken up because its leader left.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Server/ClientMessages.h"
#include "Server/ServerMessages.h"

class PracticeTeams {
public:
    static constexpr std::uint32_t kNotInTeam = 1;
    static constexpr std::uint32_t kRefused = 2;
    static constexpr std::uint32_t kBrokenUp = 3;
    static constexpr std::size_t kMaxMembers = 4;  // besides the leader

    struct Notice {
        std::uint64_t uid = 0;
        std::variant<game::s2c_team_info, game::s2c_team_error, game::s2c_team_push> message;
    };
    using Notices = std::vector<Notice>;

    Notices create(std::uint64_t uid, const game::c2s_team_create& request);
    // A leader leaving breaks the team up; a member leaving is told nothing more.
    Notices leave(std::uint64_t uid, std::uint64_t token);
    Notices invite(std::uint64_t uid, const game::c2s_team_invite& request, bool inviteeOnline);
    // The request's `uid` is the inviter, whose team the invitation was for.
    Notices accept(std::uint64_t uid, const game::c2s_team_accept& request);
    Notices kick(std::uint64_t uid, const game::c2s_team_kick& request);

    // 0 when the account is in no team.
    std::uint32_t teamOf(std::uint64_t uid) const;

private:
    struct Team {
        std::uint32_t id = 0;
        std::uint64_t leader = 0;
        std::string name;
        std::vector<std::uint64_t> members;
    };

    static Notice error(std::uint64_t uid, std::uint32_t code, std::uint64_t token);
    // The team's record to the leader and every member.
    static Notices tellTeam(const Team& team, std::uint64_t requester, std::uint64_t token);
    Team* teamOfAccount(std::uint64_t uid);
    void dissolve(const Team& team);

    std::map<std::uint32_t, Team> _teams;
    std::map<std::uint64_t, std::uint32_t> _teamOf;
    // (invitee, team) pairs waiting for an accept.
    std::set<std::pair<std::uint64_t, std::uint32_t>> _invitations;
    std::uint32_t _nextTeam = 1;
};
