/*
 * Launches a grenade by impulse and replaces it with an explosion at the first contact it accepts.
 * InitProjectile stores the shot and starts the clock, and OnCollisionEnter filters contacts by
 * that record, then hands it on to the new explosion. The detecting flag allows one explosion per
 * launch and is raised again on each activation, which is what makes a pooled copy reusable.
 */
#include "weapons/projectiles/kx_GrenadeLauncherProjectile.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/config/kx_GameData.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/projectiles/kx_ExplosionBase.h"

namespace Vantor {

engine::Rigidbody* kx_GrenadeLauncherProjectile::Body() {
    if (!m_rigidbody) m_rigidbody = GetComponent<engine::Rigidbody>();
    return m_rigidbody.get();
}

void kx_GrenadeLauncherProjectile::OnEnable() {
    kx_ProjectileBase::OnEnable();
    detecting = true;
}

void kx_GrenadeLauncherProjectile::InitProjectile(const BulletData& data) {
    bulletData_ = data;
    ExplosionRadius = data.ImpactForce;  // the launcher carries its blast radius here
    // As an impulse, the speed gained is Speed divided by the body's mass.
    if (engine::Rigidbody* body = Body())
        body->AddForce(CachedTransform()->forward() * data.Speed, engine::ForceMode::Impulse);
    instanceTime = engine::Time::time();
    const kx_GameData* game = kx_GameData::Instance();
    if (trailRenderer && game && !game->showProjectilesTrails) {
        trailRenderer->Clear();
        trailRenderer->SetEnabled(false);
    }
    detecting = true;
}

void kx_GrenadeLauncherProjectile::OnCollisionEnter(const engine::Collision& collision) {
    if (!detecting) return;
    if (!bulletData_.isNetwork) {
        engine::GameObject* other = collision.gameObject();
        auto* sync = other ? other->GetComponentInParent<kx_PlayerNetwork>(true) : nullptr;
        // Touching the shooter's own body is ignored and detecting stays on, so the grenade flies
        // on and can still explode.
        if (sync && sync->isMine()) return;
    } else if (engine::Time::time() - instanceTime < 0.005f) {
        return;
    }
    engine::Vector3 point = CachedTransform()->position();
    if (collision.contactCount() > 0) point = collision.GetContact(0).point;
    if (engine::GameObject* copy =
            engine::Templates::Instantiate(explosionPrefab, point, engine::Quaternion::identity())) {
        if (auto* blast = copy->GetComponent<kx_ExplosionBase>()) {
            BulletData record = bulletData_;
            record.Position = CachedTransform()->position();
            // The radius is set before the record, so InitExplosion already sees the final size.
            blast->SetRadius(ExplosionRadius);
            blast->InitExplosion(record, kx_Vantor::LocalPlayer::VantorActor);
        }
    }
    detecting = false;
    if (Pooled) gameObject()->SetActive(false);
    else engine::Destroy(gameObject());
}

}  // namespace Vantor
