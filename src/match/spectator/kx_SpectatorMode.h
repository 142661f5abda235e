#pragma once
// The spectator mode of a match: the overlay, the room camera's free flight,
// and the way back (choosing a side, or leaving the match after a question).

#include "match/spectator/kx_SpectatorModeBase.h"

namespace Vantor {

class kx_SpectatorMode : public kx_SpectatorModeBase {
    KX_BEHAVIOUR(kx_SpectatorMode)
public:
    bool leaveSpectatorWithEscape = false;
    // The spectator overlay.
    engine::Ref<engine::GameObject> content;

    void Start() override;
    void OnUpdate() override;

    void SetActiveSpectatorMode(bool active) override;
    void SetActiveUI(bool active) override;

private:
    void Enter();
    void Leave();
};

}  // namespace Vantor
