/*
 * Applies a blast once: damage to players, then to other colliders in the radius, then a shake of
 * the local camera, and finally removal. InitExplosion supplies the shot record and the creator
 * that both passes copy into their damage records. An ordinary explosion runs from Start and
 * destroys itself, while a pooled one runs from a coroutine at each activation and deactivates
 * itself. Only a record not marked isNetwork deals damage, so a blast shown for someone else's
 * shot is just an effect here.
 */
#include "weapons/projectiles/kx_ExplosionDamage.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "foundation/audio/kx_AudioController.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "player/health/DamageData.h"
#include "player/health/IVantorDamageable.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "weapons/projectiles/ITargetDamageable.h"

namespace Vantor {

using engine::Vector3;

namespace {
// Rays are tried at two heights, 0.6 and 0.15 above the base points, so low cover that stops one
// may still let the other through.
const Vector3 kHighOffset(0, 0.6f, 0);
const Vector3 kLowOffset(0, 0.15f, 0);
}  // namespace

// Has to be called before Start, or for a pooled copy before the frame after its activation, since
// that is when the record is read. A damage of zero or less in the record leaves the preset
// explosionDamage in place.
void kx_ExplosionDamage::InitExplosion(const BulletData& bulletData, std::shared_ptr<VantorPlayer> fromPlayer) {
    cachedData_ = bulletData;
    creator_ = std::move(fromPlayer);
    if (bulletData.Damage > 0) explosionDamage = bulletData.Damage;
    if (auto* source = GetComponent<engine::AudioSource>()) {
        const Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance();
        const float maxDistance = audio ? audio->maxExplosionDistance : 100.0f;
        source->spatialBlend = 1;
        source->maxDistance = maxDistance;
        if (audio) source->rolloffMode = audio->audioRolloffMode;
        // Full volume reaches 9% of the audible range: with the fallback of 100 that is 9 units.
        source->minDistance = maxDistance * 0.09f;
    }
}

void kx_ExplosionDamage::OnEnable() {
    kx_ExplosionBase::OnEnable();
    if (pooled) StartCoroutine(PooledBlast(), "PooledBlast");
}

void kx_ExplosionDamage::OnDisable() {
    // A pooled copy forgets its shot here, so an activation that is not followed by InitExplosion
    // deals no damage instead of repeating the previous blast.
    if (pooled) {
        cachedData_.reset();
        creator_.reset();
    }
    kx_ExplosionBase::OnDisable();
}

engine::Routine kx_ExplosionDamage::PooledBlast() {
    // The taker of the copy tells it its shot right after the activation, in the same frame.
    co_await engine::NextFrame();
    if (cachedData_ && !cachedData_->isNetwork) {
        DoDamagePasses();
        // Damage calls run outside code that may destroy this object, so the state is checked
        // before anything more is done with it.
        if (isDestroying()) co_return;
        DoCameraShake();
    }
    if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->Play();
    // Half of DisappearIn is waited: the default of 3 gives 1.5 seconds.
    co_await engine::WaitForSeconds(DisappearIn * 0.5f);
    gameObject()->SetActive(false);
}

void kx_ExplosionDamage::Start() {
    // Pooled copies are driven by OnEnable; going on here would run their first blast twice and
    // destroy the copy.
    if (pooled) return;
    if (!cachedData_) {
        if (explosionType != ExplosionType::Level) {
            engine::Debug::LogWarning("Explosion has not been initialized.");
            return;
        }
        // A level explosion has no shooter to tell it a shot, so it writes its own record in the
        // name of the local actor and deals damage on this machine.
        BulletData own;
        if (kx_GameManager* gm = kx_GameManager::Instance()) own.VantorActor = gm->LocalActor;
        own.isNetwork = false;
        own.Damage = explosionDamage;
        own.Position = transform()->position();
        cachedData_ = own;
        if (!creator_) creator_ = own.VantorActor;
    }
    if (!cachedData_->isNetwork) {
        DoDamagePasses();
        if (isDestroying()) return;
        DoCameraShake();
    }
    StartCoroutine(DisappearAfter(DisappearIn * 0.5f));
}

engine::Routine kx_ExplosionDamage::DisappearAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    engine::Destroy(gameObject());
}

int kx_ExplosionDamage::FalloffDamage(float distance) const {
    // Guards the division below; an explosion without a radius does no damage.
    if (explosionRadius <= 0) return 0;
    // With damage 50 and radius 50, a distance of 12.5 gives 50 × 37.5 / 50 = 37.5, truncated to
    // 37. At the rim the result is 0, and beyond it the negative value is clamped to 0.
    const float raw = explosionDamage * (explosionRadius - distance) / explosionRadius;
    const int value = static_cast<int>(std::trunc(raw));
    return std::clamp(value, 0, static_cast<int>(explosionDamage));
}

void kx_ExplosionDamage::DoDamagePasses() {
    const kx_GameData* game = kx_GameData::Instance();
    // A Shake explosion hurts only if the game settings allow it. The callers still go on to the
    // camera shake after this return.
    if (explosionType == ExplosionType::Shake && !(game && game->ArriveKitsCauseDamage)) return;
    PlayersPass();
    CollidersPass();
}

// Casts one ray and accepts only if the first thing it meets belongs to the target, so a wall in
// between shields it. The offset is added to both ends, which moves the ray without changing its
// direction. With rootOnly the target must be the root of the hit object; otherwise the target
// itself or a child of it will do.
bool kx_ExplosionDamage::ExplosionCanHitTarget(engine::Transform* target, const Vector3& offset,
                                               const Vector3& targetPosition, bool rootOnly) {
    if (!target) return false;
    const Vector3 from = transform()->position() + offset;
    const Vector3 to = targetPosition + offset;
    Vector3 direction = to - from;
    // A target exactly at the centre has no direction, and normalizing a zero vector is avoided.
    direction = direction.sqrMagnitude() > 0 ? direction.normalized() : Vector3::zero();
    // The ray is as long as the blast radius, so a surface farther away than that is not reached.
    if (!engine::Physics::Raycast(from, direction, hitInfo_, explosionRadius, engine::Physics::DefaultRaycastLayers))
        return false;
    engine::Transform* hit = hitInfo_.collider() ? hitInfo_.collider()->transform() : nullptr;
    if (!hit) return false;
    if (rootOnly) return hit->root() == target;
    return hit == target || hit->IsChildOf(target);
}

bool kx_ExplosionDamage::ExplosionCanHitTarget(engine::Transform* target, const Vector3& offset, bool rootOnly) {
    return target && ExplosionCanHitTarget(target, offset, target->position(), rootOnly);
}

// Gives 0 for a player on the local team, except the local player when self damage is on. The team
// test is skipped in one-team modes and for a bot's blast; whoever remains gets the linear
// falloff.
int kx_ExplosionDamage::CalculatePlayerDamage(const engine::net::PlayerPtr& player, bool isLocal, float distance) {
    const kx_GameData* game = kx_GameData::Instance();
    const bool selfDamage = game && game->SelfGrenadeDamage;
    // A bot's blast was already filtered by the bot's own team; the local
    // machine's team says nothing about whom a bot may hurt.
    if (!isOneTeamMode() && !CreatorIsBot() && GetTeam(player) == myTeam() && !(selfDamage && isLocal)) return 0;
    return FalloffDamage(distance);
}

void kx_ExplosionDamage::PlayersPass() {
    const kx_GameData* game = kx_GameData::Instance();
    const bool selfDamage = game && game->SelfGrenadeDamage;
    const bool teams = !isOneTeamMode();
    const Vector3 center = transform()->position();
    const engine::net::PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    const Team localTeam = local ? kx_Extensions::GetPlayerTeam(local) : Team::None;

    for (const engine::net::PlayerPtr& player : kx_RoomNetwork::PlayerList()) {
        engine::GameObject* object = FindNetworkPlayerObject(player);
        if (!object) continue;
        const bool isLocal = player && player->isLocal();
        const Team team = kx_Extensions::GetPlayerTeam(player);
        // Without teams, everyone but the local player is a candidate, and the local player joins
        // them if self damage is on. With teams, a bot spares its own team, while a player's blast
        // spares the local team and, unless self damage is on, the local player.
        if (!teams) {
            if (isLocal && !selfDamage) continue;
        } else if (CreatorIsBot()) {
            if (team == creator_->Team) continue;
        } else {
            if (isLocal && !selfDamage) continue;
            if (!isLocal && team == localTeam) continue;
        }
        engine::Transform* root = object->transform();
        const float d = Vector3::Distance(center, root->position());
        if (d > explosionRadius) continue;
        // Aims one unit above the root, so with the high offset the ray runs from 0.6 above the
        // centre to 1.6 above the player's root.
        const Vector3 aim = root->position() + Vector3(0, 1, 0);
        if (!ExplosionCanHitTarget(root, kHighOffset, aim, true) && !ExplosionCanHitTarget(root, kLowOffset, aim, true))
            continue;

        DamageData record;
        record.Damage = CalculatePlayerDamage(player, isLocal, d);
        record.Direction = center;
        record.From = creator_ ? creator_->Name : std::string();
        record.isHeadShot = false;
        record.Cause = CreatorIsBot() ? DamageCause::Bot : DamageCause::Explosion;
        record.GunID = cachedData_->WeaponID;
        record.Actor = local;
        // The attacker's record lets the victim's copy tell the attacker's team
        // (a bot's blast is not its own team's fire).
        record.VantorActor = creator_;
        record.ActorViewID = creator_ ? creator_->ActorViewID() : 0;
        if (auto* health = object->GetComponentInParent<kx_PlayerHealthManagerBase>(true)) health->DoDamage(record);
        // The hit may have led to the destruction of this explosion, and the loop reads its
        // members again for the next player.
        if (isDestroying()) return;
    }
}

void kx_ExplosionDamage::CollidersPass() {
    const Vector3 center = transform()->position();
    // Searches both layer sets in one query, and the filter below then narrows the hits from
    // botLayers. Triggers are ignored, so volumes such as burning areas do not count as things to
    // hit.
    std::vector<engine::Collider*> colliders = engine::Physics::OverlapSphere(
        center, explosionRadius, detectLayers | botLayers, engine::QueryTriggerInteraction::Ignore);
    // On a layer searched for bots only, anything but a bot's box is left to the other passes.
    std::erase_if(colliders, [this](engine::Collider* c) {
        const int bit = engine::Layers::Bit(c->gameObject()->layer());
        return (bit & detectLayers) == 0 && !c->gameObject()->CompareTag("AI");
    });
    // Held as weak references because one hit can destroy colliders that come later in the list;
    // those then read as null and are skipped.
    std::vector<engine::Ref<engine::Collider>> found(colliders.begin(), colliders.end());
    std::unordered_set<std::string> damagedRoots;

    for (const auto& ref : found) {
        engine::Collider* collider = ref.get();
        if (!collider) continue;  // gone during an earlier hit
        engine::GameObject* object = collider->gameObject();
        // Players were dealt with in PlayersPass and would be hurt twice if they were let through
        // here.
        if (object->CompareTag("Player") || object->CompareTag("Untagged")) continue;
        // A target goes down by being within the sphere, with no ray test. It goes on to the
        // damageable check too, in case it also takes ordinary damage.
        if (object->CompareTag("Target"))
            if (auto* target = object->GetComponent<ITargetDamageable>()) target->TakeDown();
        auto* damageable = object->GetComponent<IVantorDamageable>();
        if (!damageable) continue;

        engine::Transform* t = collider->transform();
        if (object->CompareTag("BodyPart") || object->CompareTag("AI")) {
            engine::Transform* root = t->root();
            const std::string& rootName = root->gameObject()->name();
            // A body has several boxes in range but takes damage once, from the first box that
            // passes the ray test.
            if (damagedRoots.count(rootName)) continue;
            // Rays along the body's root may pass between its limbs: the box itself is tried too.
            if (!ExplosionCanHitTarget(root, kHighOffset, true) && !ExplosionCanHitTarget(root, kLowOffset, true) &&
                !ExplosionCanHitTarget(root, Vector3::zero(), t->position(), true))
                continue;
            // Recorded only after a ray got through, so a covered box does not stop another box of
            // the same body from being tried.
            damagedRoots.insert(rootName);
        } else if (!ExplosionCanHitTarget(t, Vector3(0, 0.1f, 0), CheckRootsOnly)) {
            continue;
        }

        DamageData record;
        // Distance is measured to the collider that was hit, not to the root of its body.
        record.Damage = FalloffDamage(Vector3::Distance(center, t->position()));
        record.Direction = center;
        record.VantorActor = creator_;
        record.ActorViewID = creator_ ? creator_->ActorViewID() : 0;
        record.GunID = cachedData_->WeaponID;
        record.From = creator_ ? creator_->Name : std::string();
        record.Cause = CreatorIsBot() ? DamageCause::Bot : DamageCause::Explosion;
        damageable->ReceiveDamage(record);
        if (isDestroying()) return;
    }
}

void kx_ExplosionDamage::DoCameraShake() {
    kx_GameManager* gm = kx_GameManager::Instance();
    engine::GameObject* local = gm ? gm->LocalPlayer.get() : nullptr;
    if (!local) return;
    // The shake uses the same radius as the damage, but needs no clear line to the player.
    if (Vector3::Distance(local->transform()->position(), transform()->position()) > explosionRadius) return;
    kx_EventHandler::DoPlayerCameraShake(shakerPresent, shakerKey, 1);
}

}  // namespace Vantor
