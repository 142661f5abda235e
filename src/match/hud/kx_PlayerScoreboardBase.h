#pragma once
// The scoreboard as the HUD hub and the room menu drive it.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_PlayerScoreboardUIBase;

class kx_PlayerScoreboardBase : public kx_Behaviour {
public:
    bool blockScoreboards = false;
    bool BlockScoreboards() const { return blockScoreboards; }
    void SetBlockScoreboards(bool block) { blockScoreboards = block; }

    // The scoreboard of the loaded scenes (searched once and cached), or null.
    static kx_PlayerScoreboardBase* Instance();

    virtual void ForceUpdateAll() = 0;
    virtual void SetActive(bool active, bool enableJoinButtons) = 0;
    virtual void SetActiveByTeamMode(bool enableJoinButtons) = 0;
    virtual void SetActiveByGameState(bool active) = 0;
    virtual void SetActiveJoinButtons(bool active) = 0;
    // A row was clicked: its player (or bot) becomes the pop-up menu's target.
    virtual void OnPlayerClicked(kx_PlayerScoreboardUIBase* row) = 0;
    virtual void ResetJoinButtons() = 0;
    // Destroys the row and forgets it; false when the row is not this scoreboard's.
    virtual bool RemoveUIBinding(kx_PlayerScoreboardUIBase* row) = 0;
};

}  // namespace Vantor
