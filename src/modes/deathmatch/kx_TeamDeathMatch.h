#pragma once
// Team deathmatch: two team scores in the room properties "rTs1"/"rTs2"; the
// round ends on every machine when a team reaches the room's goal (never in
// offline play, where only the time limit ends the match).

#include "foundation/net/kx_NetworkHelper.h"
#include "modes/IGameMode.h"

namespace Vantor {

class kx_TeamDeathMatch : public kx_NetworkHelper, public IGameMode {
public:
    // Claims the match when created in a room (before the match timer starts).
    void Awake() override;

    // Team1 or Team2 by the higher score, None on a tie.
    Team GetWinnerTeam() const;
    // Shows both scores and ends the round when one reaches the goal.
    void CheckScores(int team1, int team2);
    bool claimed() const { return claimed_; }

    void OnFinishTime(bool gameOver) override;
    void OnLocalPoint(int points, Team team) override;
    void OnLocalPlayerKill() override;
    void OnLocalPlayerDeath() override {}
    void OnOtherPlayerEnter(const engine::net::PlayerPtr&) override {}
    void OnOtherPlayerLeave(const engine::net::PlayerPtr&) override {}
    void OnRoomPropertiesUpdate(const engine::net::NetHashtable& changed) override;
    bool isLocalPlayerWinner() const override;

private:
    bool claimed_ = false;
};

}  // namespace Vantor
