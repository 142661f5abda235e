#pragma once
// Hides the local player's first-person legs while enabled (a view that must
// not show them), and shows them again when disabled.

#include "platform/core/Behaviour.h"

namespace Vantor {

class kx_PlayerLegs;

class kx_PlayerLegsActivator : public engine::Behaviour {
public:
    void SetLegsActive(bool active);
    void OnEnable() override;
    void OnDisable() override;

private:
    kx_PlayerLegs* Legs();
    engine::Ref<kx_PlayerLegs> _playerLegs;
};

}  // namespace Vantor
