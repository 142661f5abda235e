/*
 * Turns a vehicle's physics contacts into damage. A contact is first rated as an impact, which can
 * play a sound, hurt the local driver and damage the vehicle; after that, the machine that
 * simulates the vehicle deals run-over damage if a body was touched at speed. Both steps read
 * canKill, which Update samples once a frame. Damage can end in this object's removal, so
 * isDestroying() is tested before the work goes on.
 */
#include "vehicles/kx_VehicleCollision.h"

#include <algorithm>
#include <cmath>

#include "foundation/config/kx_Vantor.h"
#include "match/flow/kx_GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Format.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "player/health/DamageData.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerReferencesCommon.h"
#include "vehicles/kx_VehicleHealth.h"
#include "vehicles/kx_VehicleManager.h"

namespace Vantor::Runtime::Vehicles {

using VehicleState = Internal::Vehicles::VehicleState;

namespace {
bool IsBody(const engine::GameObject* other) { return other && (other->CompareTag("BodyPart") || other->CompareTag("AI")); }
}  // namespace

void kx_VehicleCollision::Awake() {
    kx_NetworkHelper::Awake();
    rigidbody_ = GetComponent<engine::Rigidbody>();
    manager_ = GetComponent<kx_VehicleManager>();
    health_ = GetComponent<kx_VehicleHealth>();
    // Starts the 0.5 s window at once, so contacts with the level just after spawning are not
    // rated.
    LastTime = engine::Time::time();
}

void kx_VehicleCollision::Update() {
    const engine::Rigidbody* body = rigidbody_.get();
    // The collision handlers judge by this sample, not by the velocity they would find after the
    // contact has already slowed the vehicle. Without a rigidbody nothing is run over.
    canKill = body && body->velocity().magnitude() > kRunOverSpeed;
}

// With an impulse of 600, a step of 0.02 s, a mass of 1000 and a critical value of 60, the force
// is 600 / 0.02 / 1000 = 30 and the result 0.5. The negated comparisons also turn away NaN, and a
// force that overflows gives 0 rather than a full impact.
float kx_VehicleCollision::NormalisedImpact(const engine::Vector3& impulse, float step, float mass, float critical) {
    if (!(step > 0) || !(mass > 0) || !(critical > 0)) return 0;
    const float force = impulse.magnitude() / step / mass;
    return std::isfinite(force) ? std::clamp(force / critical, 0.0f, 1.0f) : 0.0f;
}

void kx_VehicleCollision::OnCollisionEnter(const engine::Collision& collision) {
    const kx_VehicleManager* manager = manager_.get();
    if (StopDetect || !manager || manager->vehicleState == VehicleState::Idle) return;
    ImpactCalculation(collision);
    if (isDestroying()) return;
    PlayerCollision(collision);
}

void kx_VehicleCollision::ImpactCalculation(const engine::Collision& collision) {
    const float now = engine::Time::time();
    const bool body = IsBody(collision.gameObject());
    // Contacts with bodies skip the time window, so a person hit right after a wall is still
    // rated.
    if (!body && now - LastTime < 0.5f) return;
    // A body that touches a slow car (stepping against it, or pushed out of it) is no crash.
    if (body && !canKill) return;
    const engine::Rigidbody* rb = rigidbody_.get();
    const float mass = rb ? rb->mass() : 1.0f;
    const float step = engine::Time::fixedDeltaTime();
    // Keeps the raw force before scaling and clamping, so it can exceed criticalImpact.
    LastCollisionForce = step > 0 && mass > 0 ? collision.impulse.magnitude() / step / mass : 0.0f;
    const float n = NormalisedImpact(collision.impulse, step, mass, criticalImpact);
    const engine::Vector3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
    // An impact just over the threshold still plays at volume 0.3.
    if (CollisionAudio && n >= audioThreshold) engine::AudioSource::PlayClipAtPoint(CollisionAudio, transform()->position(), std::max(n, 0.3f));
    kx_VehicleManager* manager = manager_.get();
    // Only the machine whose player drives hurts the driver. At n = 0.5 and the default limits the
    // driver is dealt 30, and the vehicle's hit below carries 15.
    if (n >= playerThreshold && manager && manager->vehicleState == VehicleState::UseByLocal)
        if (kx_PlayerReferences* driver = manager->DriverPlayer.get())
            if (kx_PlayerHealthManagerBase* health = driver->playerHealthManager.get()) {
                DamageData self = GetDamageData(n * maxSelfDamage, point);
                health->DoDamage(self);
                if (isDestroying()) return;
            }
    // One machine reports the vehicle's damage: the one that simulates it (every other would repeat it).
    if (n >= vehicleThreshold && isMine())
        if (kx_VehicleHealth* health = health_.get()) {
            DamageData hit = GetDamageData(n * maxVehicleDamage, point);
            LastImpactDamage = hit.Damage;
            ++ImpactsReported;
            engine::Debug::LogFormat("{0} hit {1}: impact {2}, damage {3}", gameObject()->name(),
                                     collision.gameObject() ? collision.gameObject()->name() : std::string("?"),
                                     engine::math_detail::FormatFixed(n, 2), hit.Damage);
            health->ReceiveDamage(hit);
        }
    // A rated contact restarts the window even when it stayed under the thresholds.
    LastTime = now;
}

void kx_VehicleCollision::PlayerCollision(const engine::Collision& collision) {
    if (!isMine() || !canKill) return;
    engine::GameObject* other = collision.gameObject();
    if (!IsBody(other)) return;
    auto* hub = other->GetComponentInParent<kx_PlayerReferencesCommon>(true);
    // The damage goes to the exact part that was touched, while the hub is looked up among its
    // parents; a body lacking either is left alone.
    auto* damageable = other->GetComponent<IVantorDamageable>();
    if (!hub || !damageable) return;
    const engine::Vector3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : other->transform()->position();
    DamageData record = GetDamageData(static_cast<float>(kRunOverDamage), point);
    // Replaces the FallDamage cause that GetDamageData fills in.
    record.Cause = DamageCause::Vehicle;
    // The hit may destroy the body, so this reference is tested before the raw hub pointer is used
    // again.
    engine::Ref<kx_PlayerReferencesCommon> hubRef(hub);
    damageable->ReceiveDamage(record);
    if (isDestroying()) return;
    if (!hubRef) return;
    if (kx_VehicleManager* manager = manager_.get()) {
        std::vector<engine::Collider*> colliders;
        for (const auto& c : manager->AllColliders())
            if (c) colliders.push_back(c.get());
        // Hands over the vehicle's live colliders, so that one run-over does not turn into
        // repeated contacts with the same body.
        hub->IgnoreColliders(colliders, true);
    }
    // A bot (a hub that is not a player's) of the other team stops walking.
    const bool bot = dynamic_cast<kx_PlayerReferences*>(hub) == nullptr;
    // In a ready room with one-team mode nobody counts as a team mate, so a bot is stopped
    // whatever its team.
    const bool teams = !isRoomReady() || !isOneTeamMode();
    const bool teamMate = teams && hub->PlayerTeam() == kx_Vantor::LocalPlayer::Team;
    if (bot && !teamMate)
        if (auto* agent = hub->GetComponentInParent<engine::NavMeshAgent>(true)) agent->SetEnabled(false);
    if (keepVelocityAfterCollision)
        if (engine::Rigidbody* body = rigidbody_.get(); body && !body->isKinematic())
            if (const kx_VehicleManager* manager = manager_.get()) body->SetVelocity(manager->Velocity);
}

// The local player is named as the attacker, which lets kx_VehicleHealth::ReceiveDamage accept the
// hit on this machine. Direction carries the contact point, not a unit vector.
DamageData kx_VehicleCollision::GetDamageData(float damage, const engine::Vector3& point) {
    DamageData record;
    record.Actor = engine::net::Network().LocalPlayer();
    record.ActorViewID = kx_Vantor::LocalPlayer::ViewID();
    record.From = engine::net::Network().NickName();
    if (kx_GameManager* game = kx_GameManager::Instance()) record.VantorActor = game->LocalActor;
    record.Cause = DamageCause::FallDamage;
    record.Direction = point;
    // The cap of 1e9 keeps the conversion within 32 bits. A damage of 23.9 becomes 23; NaN,
    // infinite and negative values become 0.
    record.Damage = std::isfinite(damage) && damage > 0 ? static_cast<std::int32_t>(std::trunc(std::min(damage, 1e9f))) : 0;
    record.GunID = -1;
    return record;
}

}  // namespace Vantor::Runtime::Vehicles
