#pragma once
// Per-map modifiers of the match.

#include "foundation/events/kx_Event.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_MapMods : public engine::Behaviour {
public:
    // Every gun of the local player never runs out of ammunition.
    bool infinityAmmo = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLocalSpawn();
    kx_ListenerId spawnListener_ = 0;
};

}  // namespace Vantor
