/*
 * Runs a shot from launch to retirement. InitProjectile loads the record and launch state,
 * OnFixedUpdate moves the bullet and hands ray hits to OnHit, and Disable ends the flight whether
 * by hit, range or age. The optional record is the shared sign of life: without it a physics step
 * does nothing, and the helpers that build damage dereference it. ReceiveDamage, TakeDamage and
 * similar calls run outside code that may retire this bullet, so the record is tested again after
 * them before it is read.
 */
#include "weapons/projectiles/kx_Bullet.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "weapons/projectiles/IShotReactive.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/health/DamageData.h"
#include "player/health/IVantorDamageable.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/fx/kx_BulletDecalManagerBase.h"
#include "weapons/projectiles/ITargetDamageable.h"

namespace Vantor {

using engine::Vector3;

namespace {
// The collider's own object is asked first, so a hit box with its own receiver wins over the
// object that hit.transform() names. Null when neither carries one.
IVantorDamageable* FindDamageable(const engine::RaycastHit& hit) {
    if (engine::Collider* c = hit.collider())
        if (auto* d = c->gameObject()->GetComponent<IVantorDamageable>()) return d;
    engine::Transform* t = hit.transform();
    return t ? t->gameObject()->GetComponent<IVantorDamageable>() : nullptr;
}

// A room without this property counts as friendly fire off.
bool RoomFriendlyFire() {
    return kx_RoomNetwork::GetRoomProperties().ValueOr<bool>(PropertiesKeys::RoomFriendlyFire, false);
}
}  // namespace

// The pooled object must already be placed and turned, since start point and heading are read from
// its transform here. The argument must not refer to this bullet's own record, which is cleared
// before the copy is made.
void kx_Bullet::InitProjectile(const BulletData& data) {
    bulletData_.reset();
    hasHit = false;
    m_actorViewID = 0;
    totalTraveledDistance = 0;
    fixedFrame = 0;
    engine::Transform* t = CachedTransform();
    bulletData_ = data;  // a copy: later shots of the gun never change this one
    m_actorViewID = data.ActorViewID;

    direction_ = t->TransformDirection(data.Inaccuracity);
    bulletRange_ = data.Range;
    newPos_ = oldPos_ = t->position();
    // The offset is added to the velocity, so it also changes speed: with the z of 1 that
    // SetInaccuracity writes, Speed 100 gives 101 along forward.
    velocity = t->forward() * data.Speed + direction_;

    const kx_GameData* game = kx_GameData::Instance();
    gravity_ = engine::Physics::gravity() * data.DropFactor;
    realisticBallistics_ = game ? game->realisticBullets : true;
    // At least 1, because OnFixedUpdate uses it as a divisor.
    detectionStep = game ? std::max(1, game->BulletHitDetectionStep) : 1;

    // Rebuilt from HittableLayers on each launch, so a layer removed for a local player's shot
    // does not stay removed when the copy is reused for someone else's.
    bulletMask = HittableLayers;
    if (data.IsLocalPlayer) {
        // -2 means not looked up yet, -1 that there are no layer settings; the lookup is then kept
        // for later launches of this copy.
        if (localLayer_ == -2) {
            const auto* layers = kx_GameData::TagsAndLayerSettings();
            localLayer_ = layers ? layers->GetLocalPlayerLayerIndex() : -1;
        }
        if (localLayer_ >= 0) bulletMask &= ~engine::Layers::Bit(localLayer_);
    }

    // Destroying the trail is lasting for this pooled copy: switching BulletTracer on later does
    // not bring it back.
    if (Trail && game && !game->BulletTracer) {
        engine::Destroy(Trail.get());
        Trail.reset();
    }

    // This activation's own end: a later activation of the same pooled copy
    // is never ended by it.
    const std::uint64_t activation = ++activation_;
    StartCoroutine(EndOfLife(activation));
}

engine::Routine kx_Bullet::EndOfLife(std::uint64_t activation) {
    co_await engine::WaitForSeconds(kLifeTime);
    // Launching and Disable both advance the counter. A shot started as 1 and retired by a hit
    // leaves it at 2, the next launch makes it 3, and the first timer, still holding 1, then does
    // nothing.
    if (activation == activation_) Disable();
}

void kx_Bullet::OnFixedUpdate() {
    // Disable clears hasHit as well, so for a retired bullet it is the empty record that stops the
    // step here.
    if (hasHit || !bulletData_) return;
    const float t = engine::Time::fixedDeltaTime();
    timeStep_ = t;
    const Vector3 stepStart = newPos_;
    if (realisticBallistics_) {
        const Vector3 newVelEuler = velocity + gravity_ * t;
        // Moves by the mean of the old and new velocity, which is exact under constant gravity.
        // From rest with gravity -10 and a step of 0.02, velocity becomes -0.2 and the bullet
        // drops 0.002.
        newPos_ = newPos_ + (velocity + newVelEuler) * (t * 0.5f);
        velocity = newVelEuler;
    } else {
        newPos_ = newPos_ + velocity * t;
    }

    // With a detectionStep of 3, rays are cast on frames 0, 3 and 6; the first physics step is
    // tested whatever the setting.
    if (fixedFrame % detectionStep == 0) {
        dir_ = newPos_ - oldPos_;
        distanceSinceLastCheck_ = dir_.magnitude();
        totalTraveledDistance += distanceSinceLastCheck_;
        if (distanceSinceLastCheck_ > 0) {
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(oldPos_, dir_ / distanceSinceLastCheck_, hit, distanceSinceLastCheck_,
                                         bulletMask, engine::QueryTriggerInteraction::Ignore)) {
                newPos_ = hit.point;
                if (OnHit(hit)) {
                    hasHit = true;
                    Disable();
                    return;
                }
            }
        }
        if (!bulletData_) return;  // a hit handler may have retired it
        // A range of 0 or less means no limit. The test sits inside the detection block and after
        // the ray, so a hit found in the same check takes effect before the range can end the
        // flight.
        if (bulletRange_ > 0 && totalTraveledDistance > bulletRange_) {
            Disable();
            return;
        }
        oldPos_ = stepStart;
    }
    ++fixedFrame;
    CachedTransform()->SetPosition(newPos_);
}

void kx_Bullet::Disable() {
    bulletData_.reset();
    hasHit = false;
    m_actorViewID = 0;
    totalTraveledDistance = 0;
    fixedFrame = 0;
    // Makes the pending EndOfLife of this flight stale before the object returns to the pool.
    ++activation_;
    gameObject()->SetActive(false);
}

// Needs a live record. The fraction of the damage is cut off, so 24.9 becomes 24, and Direction
// receives the shooter's position rather than a unit vector. Cause is left to the caller.
DamageData kx_Bullet::BuildBaseDamageData() const {
    DamageData d;
    d.Damage = static_cast<int>(bulletData_->Damage);
    d.Direction = bulletData_->Position;
    d.VantorActor = bulletData_->VantorActor;
    d.ActorViewID = bulletData_->ActorViewID;
    d.GunID = bulletData_->WeaponID;
    if (bulletData_->VantorActor) d.From = bulletData_->VantorActor->Name;
    return d;
}

// Two lookups take part: the collider's object decides on targets and reactive objects, then the
// tag of the hit transform's object picks the effect. The first does not end the second, so a
// "Target" still goes through the tag chain. Only "IgnoreBullet" lets the bullet fly on; a
// "Projectile" stops it without any effect.
bool kx_Bullet::OnHit(const engine::RaycastHit& hit) {
    if (!bulletData_) return true;
    engine::Collider* collider = hit.collider();
    engine::GameObject* colliderObject = collider ? collider->gameObject() : nullptr;
    if (colliderObject) {
        if (colliderObject->CompareTag("Target")) {
            if (auto* target = colliderObject->GetComponent<ITargetDamageable>()) target->TakeDamage(bulletData_->Damage);
        } else if (auto* reactive = colliderObject->GetComponent<IShotReactive>()) {
            reactive->PlayAnimation();
        }
    }
    if (!bulletData_) return true;

    if (!bulletData_->isNetwork) {
        if (engine::Rigidbody* body = hit.rigidbody(); body && !body->isKinematic()) {
            const float t = timeStep_ > 0 ? timeStep_ : engine::Time::fixedDeltaTime();
            // Dividing by the step keeps force times step constant: an ImpactForce of 100 gives
            // 200 at a step of 0.01 and 100 at 0.02, a product of 2 both times.
            body->AddForceAtPosition(CachedTransform()->forward().normalized() * bulletData_->ImpactForce * 0.02f / t,
                                     hit.point);
        }
    }

    engine::Transform* hitTransform = hit.transform();
    engine::GameObject* hitObject = hitTransform ? hitTransform->gameObject() : colliderObject;
    const std::string tag = hitObject ? hitObject->tag() : std::string();
    if (tag == "Player") DamageLocalPlayerFromBot(hit);
    else if (tag == "Projectile") {}
    else if (tag == "IgnoreBullet") return false;
    else if (tag == "Water") InstanceHitParticle(hit, "decalwt", false);
    else if (tag == "Wood") InstanceHitParticle(hit, "decalw", false);
    else if (tag == "Concrete") InstanceHitParticle(hit, "decalc", false);
    else if (tag == "AI") DamageBot(hit);
    else if (tag == "BodyPart") DamageBodyPart(hit);
    else if (tag == "Metal") InstanceHitParticle(hit, "decalm", true);
    else if (tag == "Dirt") InstanceHitParticle(hit, "decals", false);
    else InstanceHitParticle(hit, "decal", false);
    return true;
}

// Effect and decal are independent: a missing pool or effect still leaves the decal. Damage
// follows if either check or checkDamageables is set; OnHit passes check as true for "Metal"
// alone.
void kx_Bullet::InstanceHitParticle(const engine::RaycastHit& hit, const std::string& poolName, bool check) {
    engine::Transform* hitTransform = hit.transform();
    if (auto* pool = kx_ObjectPoolingBase::Instance()) {
        if (engine::GameObject* effect =
                pool->Instantiate(poolName, hit.point, engine::Quaternion::LookRotation(hit.normal))) {
            // Parented so that the effect moves along with whatever was hit.
            if (hitTransform) effect->transform()->SetParent(hitTransform);
        }
    }
    kx_BulletDecalManagerBase::InstantiateDecal(hit);
    if ((checkDamageables || check) && bulletData_) {
        if (auto* damageable = FindDamageable(hit)) {
            DamageData d = BuildBaseDamageData();
            d.Cause = DamageCause::Player;
            damageable->ReceiveDamage(d);
        }
    }
}

void kx_Bullet::PlaceBlood(const engine::RaycastHit& hit) {
    auto* pool = kx_ObjectPoolingBase::Instance();
    if (!pool) return;
    // Turns the effect's up axis onto the surface normal, whereas InstanceHitParticle points the
    // forward axis along it.
    const engine::Quaternion rotation = engine::Quaternion::FromToRotation(Vector3::up(), hit.normal);
    if (engine::GameObject* blood = pool->Instantiate("blood", hit.point, rotation))
        if (engine::Transform* t = hit.transform()) blood->transform()->SetParent(t);
}

// A remote copy leaves at once, without blood. A shot without a shooter record is reported as a
// player's.
void kx_Bullet::DamageBodyPart(const engine::RaycastHit& hit) {
    if (bulletData_->isNetwork) return;
    {
        if (auto* damageable = FindDamageable(hit)) {
            DamageData d = BuildBaseDamageData();
            const bool bot = bulletData_->VantorActor && !bulletData_->VantorActor->isRealPlayer;
            d.Cause = bot ? DamageCause::Bot : DamageCause::Player;
            damageable->ReceiveDamage(d);
            if (!bulletData_) return;
        }
    }
    const kx_GameData* game = kx_GameData::Instance();
    if (game && game->ShowBlood) PlaceBlood(hit);
}

// Unlike DamageBodyPart, a remote copy skips the damage but still places blood, and Cause keeps
// DamageData's default.
void kx_Bullet::DamageBot(const engine::RaycastHit& hit) {
    engine::Transform* t = hit.transform();
    if (!bulletData_->isNetwork) {
        if (!bulletData_->VantorActor)
            engine::Debug::LogWarningFormat(
                "Bullet ownerID {0} not found, ignore this if a player just enter in the match.",
                bulletData_->ActorViewID);
        // A bot's own bullet on its own body does nothing at all.
        if (bulletData_->VantorActor && t && t->root()->gameObject()->name() == bulletData_->VantorActor->Name)
            return;
        // Without a shooter record the hit still counts, as from an unknown player.
        if (auto* damageable = FindDamageable(hit)) {
            DamageData d = BuildBaseDamageData();
            damageable->ReceiveDamage(d);
            if (!bulletData_) return;
        }
    }
    PlaceBlood(hit);
}

// Handles bot shots alone: a hit by a real player, or one without a shooter record, has no effect
// here.
void kx_Bullet::DamageLocalPlayerFromBot(const engine::RaycastHit& hit) {
    if (bulletData_->isNetwork) return;
    const auto& actor = bulletData_->VantorActor;
    if (!actor || actor->isRealPlayer) return;
    engine::Transform* t = hit.transform();
    auto* hub = t ? t->gameObject()->GetComponent<kx_PlayerReferences>() : nullptr;
    if (!hub) return;
    // Teammates are spared only when the mode has teams and the room has friendly fire off.
    if (!isOneTeamMode() && !RoomFriendlyFire() && hub->PlayerTeam() == actor->Team) return;
    DamageData d = BuildBaseDamageData();
    d.Cause = DamageCause::Bot;
    if (auto* health = hub->playerHealthManager.get()) health->DoDamage(d);
}

}  // namespace Vantor
