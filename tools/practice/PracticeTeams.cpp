// Team requests and the notices they give.
#include "tools/practice/PracticeTeams.h"

#include <algorithm>

// Keeps the teams of the accounts and turns each request into the notices it gives. A request is
// checked first; a refused one changes nothing and gives one error to the requester. _teamOf and
// _teams are changed together, so that an account leads to its team in two lookups, and an
// invitation waits in _invitations until it is accepted or its team is dissolved. Nothing is sent
// from here: the notices go back to the caller.
PracticeTeams::Notices PracticeTeams::create(std::uint64_t uid,
                                             const game::c2s_team_create& request) {
    if (teamOf(uid) != 0) {
        return {error(uid, kRefused, request.token)};
    }
    Team team;
    team.id = _nextTeam++;
    team.leader = uid;
    team.name = request.name;
    _teamOf[uid] = team.id;
    const Team& made = _teams.emplace(team.id, std::move(team)).first->second;
    return tellTeam(made, uid, request.token);
}

PracticeTeams::Notices PracticeTeams::leave(std::uint64_t uid, std::uint64_t token) {
    Team* team = teamOfAccount(uid);
    if (team == nullptr) {
        return {error(uid, kNotInTeam, token)};
    }
    // The notices are made before dissolve, which destroys the team and its member list. They go
    // to the members only; the leader who left gets none.
    if (team->leader == uid) {
        Notices notices;
        for (const std::uint64_t member : team->members) {
            notices.push_back(error(member, kBrokenUp, 0));
        }
        dissolve(*team);
        return notices;
    }
    team->members.erase(std::find(team->members.begin(), team->members.end(), uid));
    _teamOf.erase(uid);
    return tellTeam(*team, 0, 0);
}

PracticeTeams::Notices PracticeTeams::invite(std::uint64_t uid,
                                             const game::c2s_team_invite& request,
                                             bool inviteeOnline) {
    const Team* team = teamOfAccount(uid);
    // The null test stands first because the later ones read through team. Only a leader may
    // invite, and only an account that is online and in no team.
    const bool refused = team == nullptr || team->leader != uid || request.uid == uid ||
                         !inviteeOnline || teamOf(request.uid) != 0 ||
                         team->members.size() >= kMaxMembers;
    if (refused) {
        return {error(uid, kRefused, request.token)};
    }
    _invitations.emplace(request.uid, team->id);
    return {Notice{request.uid, game::s2c_team_push{uid, 0}}};
}

PracticeTeams::Notices PracticeTeams::accept(std::uint64_t uid,
                                             const game::c2s_team_accept& request) {
    Team* team = teamOfAccount(request.uid);
    const bool invited = team != nullptr && _invitations.count({uid, team->id}) != 0;
    // The size is tested again, since others may have joined after the invitation was made. A
    // refusal leaves the invitation in place, so that a later accept can still succeed once there
    // is room.
    if (!invited || teamOf(uid) != 0 || team->members.size() >= kMaxMembers) {
        return {error(uid, kRefused, request.token)};
    }
    _invitations.erase({uid, team->id});
    team->members.push_back(uid);
    _teamOf[uid] = team->id;
    return tellTeam(*team, uid, request.token);
}

PracticeTeams::Notices PracticeTeams::kick(std::uint64_t uid, const game::c2s_team_kick& request) {
    Team* team = teamOfAccount(uid);
    const bool member = team != nullptr && std::find(team->members.begin(), team->members.end(),
                                                     request.uid) != team->members.end();
    if (!member || team->leader != uid) {
        return {error(uid, kRefused, request.token)};
    }
    team->members.erase(std::find(team->members.begin(), team->members.end(), request.uid));
    _teamOf.erase(request.uid);
    // The removed account is no longer among the members, so tellTeam passes it by and it needs a
    // notice of its own.
    Notices notices = tellTeam(*team, uid, request.token);
    notices.push_back(error(request.uid, kNotInTeam, 0));
    return notices;
}

std::uint32_t PracticeTeams::teamOf(std::uint64_t uid) const {
    const auto found = _teamOf.find(uid);
    return found == _teamOf.end() ? 0 : found->second;
}

PracticeTeams::Notice PracticeTeams::error(std::uint64_t uid, std::uint32_t code,
                                           std::uint64_t token) {
    return Notice{uid, game::s2c_team_error{code, token}};
}

PracticeTeams::Notices PracticeTeams::tellTeam(const Team& team, std::uint64_t requester,
                                               std::uint64_t token) {
    game::s2c_team_info info;
    info.leader_uid = team.leader;
    info.name = team.name;
    info.member = team.members;
    Notices notices;
    std::vector<std::uint64_t> everyone{team.leader};
    everyone.insert(everyone.end(), team.members.begin(), team.members.end());
    for (const std::uint64_t uid : everyone) {
        info.token = uid == requester ? token : 0;
        notices.push_back(Notice{uid, info});
    }
    return notices;
}

PracticeTeams::Team* PracticeTeams::teamOfAccount(std::uint64_t uid) {
    // teamOf gives 0 for an account in no team, and team ids start at 1, so the lookup then finds
    // nothing.
    const auto found = _teams.find(teamOf(uid));
    return found == _teams.end() ? nullptr : &found->second;
}

void PracticeTeams::dissolve(const Team& team) {
    // Copied because team refers into _teams, and the erase at the end destroys what it refers to.
    const std::uint32_t id = team.id;
    _teamOf.erase(team.leader);
    for (const std::uint64_t member : team.members) {
        _teamOf.erase(member);
    }
    for (auto invitation = _invitations.begin(); invitation != _invitations.end();) {
        invitation =
            invitation->second == id ? _invitations.erase(invitation) : std::next(invitation);
    }
    _teams.erase(id);
}
