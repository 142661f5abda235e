#pragma once
// The full-screen scope overlay as the scoped weapons drive it. Without one
// in the scene, the calls through Instance() do nothing.

#include <functional>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_SniperScopeBase;

class kx_ScopeUIBase : public kx_Behaviour {
public:
    // The overlay of the loaded scenes (searched once and cached), or null.
    static kx_ScopeUIBase* Instance();
    virtual void SetActive(bool active) = 0;
    virtual void SetupWeapon(kx_SniperScopeBase* weapon) = 0;
    // Fades the overlay in or out over `speed` seconds after `delay`; onStart
    // runs when the fade starts, onFinish when it ends.
    virtual void Crossfade(bool fadeIn, float speed, float delay, std::function<void()> onFinish,
                           std::function<void()> onStart) = 0;
};

}  // namespace Vantor
