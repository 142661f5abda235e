/*
 * Carries a shot's record from InitProjectile to the explosion it spawns on impact. A contact and
 * the lifetime timer both end in Dispose, which lets the trail outlive the shell.
 */
#include "vehicles/tank/kx_TankProjectile.h"

#include "foundation/config/kx_Vantor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/fx/kx_ParticleFader.h"
#include "weapons/projectiles/kx_ExplosionBase.h"

namespace Vantor::Runtime::Vehicles {

void kx_TankProjectile::Awake() {
    kx_ProjectileBase::Awake();
    // Invoke finds the method by this name, so it has to be registered before InitProjectile
    // starts the timer.
    RegisterMethod("Dispose", [this] { Dispose(); });
}

void kx_TankProjectile::InitProjectile(const BulletData& data) {
    record_ = data;
    hasRecord_ = true;
    instanceTime = engine::Time::time();
    Invoke("Dispose", kLifetime);
}

void kx_TankProjectile::OnHit(const engine::Collision& collision) {
    // Cleared after the first accepted contact, so further contacts cannot spawn a second blast.
    // The early returns below leave it set, and a later contact still counts.
    if (!detecting) return;
    if (hasRecord_) {
        if (record_.isNetwork) {
            if (engine::Time::time() - instanceTime < kCopyGrace) return;
        } else {
            engine::GameObject* other = collision.gameObject();
            const auto* player = other ? other->GetComponentInParent<kx_PlayerNetwork>(true) : nullptr;
            if (player && player->isMine()) return;
        }
    }
    if (!explosionTemplate.empty()) {
        engine::Vector3 point = CachedTransform()->position();
        if (collision.contactCount() > 0) point = collision.GetContact(0).point;
        if (engine::GameObject* blast = engine::Templates::Instantiate(explosionTemplate, point, engine::Quaternion::identity()))
            if (auto* explosion = blast->GetComponent<kx_ExplosionBase>()) {
                BulletData record = record_;
                // A shell never told its shot shows its blast without dealing damage.
                if (!hasRecord_) record.isNetwork = true;
                // The record gets the shell's own position, while the blast object stands at the
                // contact point if there is one.
                record.Position = CachedTransform()->position();
                explosion->SetRadius(record.ImpactForce);
                explosion->InitExplosion(record, kx_Vantor::LocalPlayer::VantorActor);
            }
    }
    detecting = false;
    Dispose();
}

void kx_TankProjectile::Dispose() {
    // Detached with its world pose kept, because a child would be destroyed together with the
    // shell. Clearing the reference keeps a repeated Dispose from fading it twice.
    if (Misc::kx_ParticleFader* fader = trailFader.get()) {
        fader->transform()->SetParent(nullptr, true);
        fader->DoFadeOut(true, nullptr);
        trailFader = nullptr;
    }
    CancelInvoke();
    engine::Destroy(gameObject());
}

}  // namespace Vantor::Runtime::Vehicles
