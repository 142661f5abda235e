/*
 * Points a fading marker at the source of the last hit on the local player. The damage event
 * stores the source and starts a countdown through SetHit, and OnUpdate recomputes the angle each
 * frame, so the marker keeps turning as the player moves or looks around. A spawn clears the
 * countdown.
 */
#include "match/hud/crosshair/kx_DamageIndicator.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/render/Camera.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

using engine::Vector3;

// Signed offset from the view, positive to the right. For a level view, an attacker square to the
// right gives 90 and one square to the left -90; it follows the cosine, so 60 degrees to the right
// gives 45.
float kx_DamageIndicator::OffsetFor(const Vector3& attacker, const Vector3& eye, const Vector3& viewForward) {
    Vector3 toAttacker = attacker - eye;
    toAttacker.y = 0;
    const Vector3 flat = toAttacker.magnitude() > 1e-5f ? toAttacker.normalized() : Vector3(0, 0, 0);
    const float side = Vector3::Cross(viewForward, flat).y;
    const float offset = (1 - Vector3::Dot(viewForward, flat)) * 90;
    return side > 0 ? offset : -offset;
}

void kx_DamageIndicator::Awake() {
    kx_DamageIndicatorBase::Awake();
    const kx_GameData* data = kx_GameData::Instance();
    // Without game data the indicator stays on.
    SetEnabled(!data || data->showDamageIndicator);
}

void kx_DamageIndicator::OnEnable() {
    kx_DamageIndicatorBase::OnEnable();
    kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] {
        alpha = 0;
        if (engine::ui::CanvasGroup* group = indicatorAlpha.get()) group->alpha = 0;
    });
    kx_EventHandler::onPlayerDamaged.Add(this, kx_ListenerOrder::Hud, [this](const PlayerDamaged& hit) {
        if (hit.victimLocal && kx_DamageIndicatorBase::Instance() == this) SetHit(hit.direction);
    });
}

void kx_DamageIndicator::OnDisable() {
    kx_EventHandler::onLocalPlayerSpawn.RemoveAll(this);
    kx_EventHandler::onPlayerDamaged.RemoveAll(this);
    if (engine::ui::CanvasGroup* group = indicatorAlpha.get()) group->alpha = 0;
    kx_DamageIndicatorBase::OnDisable();
}

// Despite its name, direction is used as a world position: OnUpdate subtracts the eye position
// from it. A vector of almost zero length is ignored and leaves a running countdown alone.
void kx_DamageIndicator::SetHit(const Vector3& direction) {
    if (direction.sqrMagnitude() < 1e-10f) return;
    attackDirection = direction;
    alpha = FadeTime;
}

void kx_DamageIndicator::OnUpdate() {
    if (alpha <= 0) return;
    kx_PlayerReferences* local = kx_Vantor::LocalPlayerReferences();
    if (!local) return;
    alpha -= engine::Time::deltaTime();
    engine::Transform* eye = local->PlayerCameraTransform();
    const Vector3 eyePosition = eye ? eye->position() : local->transform()->position();
    const engine::Camera* camera = engine::Camera::current();
    forward = camera ? camera->transform()->forward() : transform()->forward();
    Vector3 flat = attackDirection - eyePosition;
    flat.y = 0;
    rhs = flat.magnitude() > 1e-5f ? flat.normalized() : Vector3(0, 0, 0);
    rotationOffset = OffsetFor(attackDirection, eyePosition, forward);
    // The countdown is in seconds and doubles as opacity, capped at 1: a FadeTime of 3 stays solid
    // for two seconds and fades over the last. The pass that ends it still writes 0 here before
    // the early return takes over.
    if (engine::ui::CanvasGroup* group = indicatorAlpha.get()) group->alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
    if (engine::Transform* pivot = indicatorPivot.get()) {
        eulerAngle = Vector3(0, 0, -rotationOffset);
        pivot->SetLocalEulerAngles(eulerAngle);
    }
}

}  // namespace Vantor
