/*
 * Throws only the player this client controls: other colliders are ignored, and nothing is sent
 * from here. The push comes first, and the optional sound plays at the pad, not at the player.
 */
#include "match/level/kx_JumpPlatform.h"

#include "foundation/net/kx_Extensions.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "player/controller/kx_FirstPersonControllerBase.h"

namespace Vantor {

void kx_JumpPlatform::OnTriggerEnter(engine::Collider& other) {
    if (!kx_Extensions::isLocalPlayerCollider(&other)) return;
    auto* movement = other.GetComponent<kx_FirstPersonControllerBase>();
    if (!movement) return;
    movement->PlatformJump(JumpForce);
    if (JumpSound) engine::AudioSource::PlayClipAtPoint(JumpSound, transform()->position(), 1.0f);
}

}  // namespace Vantor
