#pragma once
// The scene's spectator mode as the rest of the match asks it.

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_SpectatorModeBase : public kx_Behaviour {
public:
    // The spectator mode of the loaded scenes (searched once and cached), or null.
    static kx_SpectatorModeBase* Instance();
    // The next scene start enters as spectator.
    static thread_local bool EnterAsSpectator;

    virtual bool isActive() const { return m_isActive; }
    virtual void SetIsActive(bool value) { m_isActive = value; }
    // Enters or leaves the spectator mode; this base only marks the mode (the scene's mode does the rest).
    virtual void SetActiveSpectatorMode(bool active) { SetIsActive(active); }
    // Shows or hides the spectator overlay (this base has none).
    virtual void SetActiveUI(bool /*active*/) {}
    // Not spectating, or leaving the spectator mode lets the player choose a team.
    virtual bool CanSelectTeam();

protected:
    bool m_isActive = false;
};

}  // namespace Vantor
