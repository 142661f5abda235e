/*
 * Reads and raises the two team scores held by the current room. Nothing is cached here, so each
 * call works on the room's values of that moment.
 */
#include "modes/TeamScores.h"

#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"

namespace Vantor::TeamScores {

void Read(int& team1, int& team2) {
    const auto room = kx_RoomNetwork::CurrentRoom();
    team1 = kx_Extensions::GetRoomScore(room, Team::Team1);
    team2 = kx_Extensions::GetRoomScore(room, Team::Team2);
}

Team Leader() {
    int s1 = 0, s2 = 0;
    Read(s1, s2);
    if (s1 > s2) return Team::Team1;
    if (s1 < s2) return Team::Team2;
    return Team::None;
}

void AddPoint(Team team) { kx_Extensions::SetTeamScore(kx_RoomNetwork::CurrentRoom(), team, 1); }

// Looks only for the keys, so a change that carries an unchanged score also counts.
bool Touched(const engine::net::NetHashtable& changed) {
    return changed.Contains(PropertiesKeys::Team1Score) || changed.Contains(PropertiesKeys::Team2Score);
}

}  // namespace Vantor::TeamScores
