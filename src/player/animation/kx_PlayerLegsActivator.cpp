/*
 * Applies the inverse of this component's enabled state to the legs under the same root, asking
 * for the ownership check so that other players' legs stay hidden.
 */
#include "player/animation/kx_PlayerLegsActivator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "player/animation/kx_PlayerLegs.h"

namespace Vantor {

// A failed search is not remembered, so the next call repeats it.
kx_PlayerLegs* kx_PlayerLegsActivator::Legs() {
    if (!_playerLegs)
        if (engine::Transform* root = transform()->root())
            _playerLegs = root->gameObject()->GetComponentInChildren<kx_PlayerLegs>(true);
    return _playerLegs.get();
}

void kx_PlayerLegsActivator::SetLegsActive(bool active) {
    if (kx_PlayerLegs* legs = Legs()) legs->SetActive(active, true);
}

void kx_PlayerLegsActivator::OnEnable() { SetLegsActive(false); }
void kx_PlayerLegsActivator::OnDisable() { SetLegsActive(true); }

}  // namespace Vantor
