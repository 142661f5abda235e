#pragma once
// The match's scoreboards as the rest of the match asks them.

#include "foundation/update/kx_Behaviour.h"
#include "platform/net/Player.h"

namespace Vantor {

class kx_PlayerScoreboardUIBase;

class kx_PlayerScoreboardBase : public kx_Behaviour {
public:
    // The scoreboards of the loaded scenes (searched once and cached), or null.
    static kx_PlayerScoreboardBase* Instance();

    bool BlockScoreboards() const { return blockScoreboards; }
    void SetBlockScoreboards(bool value) { blockScoreboards = value; }

    virtual void ForceUpdateAll() = 0;
    virtual void SetActive(bool active, bool enableJoinButtons) = 0;
    virtual void SetActiveByTeamMode(bool enableJoinButtons) = 0;
    virtual void SetActiveByGameState(bool active) = 0;
    virtual void SetActiveJoinButtons(bool active) = 0;
    virtual void OnPlayerClicked(const engine::net::PlayerPtr& player) = 0;
    virtual void ResetJoinButtons() = 0;
    virtual bool RemoveUIBinding(kx_PlayerScoreboardUIBase* row) = 0;

protected:
    bool blockScoreboards = false;
};

}  // namespace Vantor
