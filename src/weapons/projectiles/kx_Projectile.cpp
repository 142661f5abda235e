/*
 * Flies a thrown projectile and sets off its explosion template, either when a fuse runs out or at
 * the first contact. InitProjectile must come after Awake, which finds the body and registers the
 * fuse tick. What the new object is told depends on the type: a grenade passes on the whole shot,
 * a molotov only the thrower's name and the network flag, and smoke nothing.
 */
#include "weapons/projectiles/kx_Projectile.h"

#include "foundation/config/kx_GameData.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"
#include "weapons/projectiles/kx_DamageArea.h"
#include "weapons/projectiles/kx_ExplosionBase.h"

namespace Vantor {

void kx_Projectile::Awake() {
    kx_ProjectileBase::Awake();
    // InvokeRepeating and CancelInvoke refer to the tick by this string, so the three have to
    // match.
    RegisterMethod("Counter", [this] { Counter(); });
    if (!m_rigidBody) m_rigidBody = GetComponent<engine::Rigidbody>();
}

void kx_Projectile::InitProjectile(const BulletData& data) {
    bulletData_ = data;
    damage = data.Damage;
    impactForce = data.ImpactForce;
    speed = data.Speed;
    direction = CachedTransform()->forward();
    velocity = direction * speed;
    // Adds one unit of speed along the flight direction: a speed of 75 launches the body at 76.
    if (m_rigidBody) m_rigidBody->SetVelocity(velocity + direction);
    // The first tick comes after one second and each takes one off, so a TimeToExploit of 10 goes
    // off about ten seconds after launch.
    if (explosionMethod == ExplosionMethod::Timer) InvokeRepeating("Counter", 1, 1);
    const kx_GameData* game = kx_GameData::Instance();
    if (trailRenderer && game && !game->showProjectilesTrails) {
        trailRenderer->Clear();
        trailRenderer->SetEnabled(false);
    }
}

void kx_Projectile::InitExplosionOf(engine::GameObject* copy) {
    if (!copy) return;
    if (auto* blast = copy->GetComponent<kx_ExplosionBase>()) blast->InitExplosion(bulletData_, bulletData_.VantorActor);
}

void kx_Projectile::Counter() {
    if (exploded_) return;
    TimeToExploit -= 1;
    if (TimeToExploit > 0) return;
    exploded_ = true;
    engine::GameObject* copy =
        engine::Templates::Instantiate(explosion, CachedTransform()->position(), engine::Quaternion::identity());
    // Without a thrower who still has a view, the explosion is created but not told any shot.
    if (m_Type == ProjectileType::Grenade && bulletData_.VantorActor && bulletData_.VantorActor->ActorView())
        InitExplosionOf(copy);
    CancelInvoke("Counter");
    engine::Destroy(gameObject());
}

void kx_Projectile::OnCollisionEnter(const engine::Collision& collision) {
    if (exploded_ || explosionMethod != ExplosionMethod::OnCollision) return;
    engine::GameObject* other = collision.gameObject();
    // Projectiles thrown together may touch in the air without setting each other off.
    if (other && other->CompareTag("Projectile")) return;
    // Set before anything else so that a further contact cannot create a second explosion.
    exploded_ = true;
    engine::Destroy(gameObject());
    engine::Vector3 point = CachedTransform()->position();
    engine::Vector3 normal = engine::Vector3::up();
    if (collision.contactCount() > 0) {
        point = collision.GetContact(0).point;
        normal = collision.GetContact(0).normal;
    }
    // Turns the template's forward axis along the surface normal, or straight up when the
    // collision reports no contact point.
    engine::GameObject* copy = engine::Templates::Instantiate(
        explosion, point, engine::Quaternion::FromToRotation(engine::Vector3::forward(), normal));
    if (copy) {
        if (m_Type == ProjectileType::Grenade) {
            InitExplosionOf(copy);
        } else if (m_Type == ProjectileType::Molotov && bulletData_.VantorActor) {
            if (auto* area = copy->GetComponentInChildren<kx_DamageArea>(true))
                area->SetInfo(bulletData_.VantorActor->Name, bulletData_.isNetwork);
        }
    }
    if (engine::Rigidbody* body = collision.rigidbody())
        body->AddForce(CachedTransform()->forward() * impactForce, engine::ForceMode::Impulse);
}

}  // namespace Vantor
