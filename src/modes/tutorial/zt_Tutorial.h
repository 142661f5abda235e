#pragma once
// The tutorial's match rules (mode Tutorial): the test match after the guided
// part is a team match scored like team deathmatch in "rTs1"/"rTs2", ended by
// the room's goal (offline too) or by the time; its end marks the tutorial as
// completed (analytics event "tutorial_completed" and the account's
// "isTutorialCompleted") and shows "TUTORIAL COMPLETED".

#include "foundation/net/kx_NetworkHelper.h"
#include "modes/IGameMode.h"

namespace Vantor {

class zt_Tutorial : public kx_NetworkHelper, public IGameMode {
public:
    static constexpr const char* kCompletedText = "TUTORIAL COMPLETED";

    void Awake() override;
    void Start() override;

    Team GetWinnerTeam() const;
    // Shows both scores; once the room info is fetched a score at the goal ends the round.
    void CheckScores(int team1, int team2);
    bool claimed() const { return claimed_; }
    // The test match has ended and marked the tutorial as completed.
    bool completed() const { return finished_; }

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
    bool finished_ = false;
    bool roundFinishAsked_ = false;
};

}  // namespace Vantor
