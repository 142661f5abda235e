#pragma once
// Keeps one voice-chat object alive, and only when the game data uses voice chat.

#include "platform/core/Engine.h"

namespace Vantor {

class kx_NetworkAudioDisabler : public engine::Behaviour {
public:
    bool isGlobal = false;  // keep the voice-chat object across scene changes

    void Awake() override;

private:
    engine::Routine WaitForGameData();
};

}  // namespace Vantor
