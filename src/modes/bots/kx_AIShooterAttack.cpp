/*
 * Turns the brain's attack attempts into pooled bullets, sounds, reloads and grenade throws, and
 * repeats them on the other machines through network calls. Fire acts locally first and then sends
 * the shot; the receiving handlers run the same FireProjectile, ThrowGrenade and Reload with their
 * replay flag set. Nothing can be fired until SyncAIWeapon has set Weapon, which follows from the
 * index the master draws in Start. The pace comes from shared state: canFire blocks shots during a
 * reload, attackTime holds the earliest next shot, and bullets and FollowingShoots count down the
 * magazine and up the burst.
 */
#include "modes/bots/kx_AIShooterAttack.h"

#include <cmath>

#include "foundation/audio/kx_AudioController.h"
#include "foundation/types/GunTypeName.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "match/hud/kx_MiniMapItem.h"
#include "modes/bots/kx_AIShooterAgent.h"
#include "modes/bots/kx_AIShooterReferences.h"
#include "modes/bots/kx_AIWeapon.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Templates.h"
#include "platform/math/Random.h"
#include "platform/net/NetworkService.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/text/Format.h"
#include "weapons/projectiles/kx_ProjectileBase.h"

namespace Vantor {

using engine::net::MessageInfo;
using engine::net::NetArray;

// ---- creation ----------------------------------------------------------------------------------

void kx_AIShooterAttack::Awake() {
    kx_AIShooterAttackBase::Awake();
    // Invoke and CancelInvoke in FlashMiniMap find the method by this string, so the two must stay
    // the same.
    RegisterMethod("HideMiniMapFlash", [this] { HideMiniMapFlash(); });
    RegisterCalls();
}

void kx_AIShooterAttack::OnEnable() {
    kx_AIShooterAttackBase::OnEnable();
    // A nonzero id means the listener is already in place. OnDisable sets both ids back to zero,
    // so enabling the bot again subscribes anew.
    if (!enteredListener_)
        enteredListener_ = kx_RoomCallbacks::PlayerEnteredRoom.Add(this, [this](const engine::net::PlayerPtr& player) {
            // The call made in Start reaches only players present at that time, so the master
            // sends the current index to the newcomer alone. An index of -1 means no weapon has
            // been selected yet.
            if (!player || !kx_RoomNetwork::IsMasterClient() || WeaponID < 0) return;
            if (engine::net::NetworkView* view = networkView())
                view->RPC(kSyncWeapon, player, static_cast<std::int32_t>(WeaponID));
        });
    if (!leftListener_)
        leftListener_ = kx_RoomCallbacks::LeftRoom.Add(this, [this] { engine::Destroy(gameObject()); });
}

void kx_AIShooterAttack::OnDisable() {
    kx_RoomCallbacks::PlayerEnteredRoom.Remove(enteredListener_);
    kx_RoomCallbacks::LeftRoom.Remove(leftListener_);
    enteredListener_ = leftListener_ = 0;
    kx_AIShooterAttackBase::OnDisable();
}

void kx_AIShooterAttack::OnDestroy() {
    kx_RoomCallbacks::PlayerEnteredRoom.Remove(enteredListener_);
    kx_RoomCallbacks::LeftRoom.Remove(leftListener_);
    kx_AIShooterAttackBase::OnDestroy();
}

void kx_AIShooterAttack::Start() {
    // Tries again in case the view was not there in Awake; after a successful registration this
    // does nothing.
    RegisterCalls();
    if (!AiReferences) AiReferences = GetComponent<kx_AIShooterReferences>();
    if (!Anim) Anim = GetComponentInChildren<engine::Animator>(true);
    if (!miniMapItem) miniMapItem = GetComponentInChildren<kx_MiniMapItem>(true);
    attackTime = engine::Time::time();
    if (engine::AudioSource* source = FireSource.get()) {
        const Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance();
        // Without an audio controller the range is 75, which puts the minimum distance at 75 *
        // 0.09 = 6.75.
        const float range = audio ? audio->maxWeaponDistance : 75;
        source->spatialBlend = 1;
        source->maxDistance = range;
        source->minDistance = range * 0.09f;
        if (audio) source->rolloffMode = audio->audioRolloffMode;
    }
    // Only the master draws, so all machines get the same weapon. The call goes to everyone, the
    // master included, and its own Weapon is set by the handler too.
    if (kx_RoomNetwork::IsMasterClient() && !aiWeapons.empty())
        if (engine::net::NetworkView* view = networkView())
            view->RPC(kSyncWeapon, engine::net::RpcTarget::All,
                      static_cast<std::int32_t>(engine::Random::Range(0, static_cast<int>(aiWeapons.size()))));
}

kx_AIShooterAgent* kx_AIShooterAttack::Brain() {
    // Looked up on first use, so the handlers and Fire do not depend on Start having run.
    if (!AI) AI = GetComponent<kx_AIShooterAgent>();
    return AI.get();
}

bool kx_AIShooterAttack::FromController(const MessageInfo& info, const char* call) const {
    const engine::net::NetworkView* view = networkView();
    // Accepts the master or the actor who controls this bot's view. A message without a sender is
    // refused even if its actor number would match.
    if (info.sender && (info.sender->isMasterClient() || (view && info.senderActor == view->controllerActorNr())))
        return true;
    engine::Debug::LogWarning(engine::Format("Refused \"{0}\" on {1} from actor {2}: not the master.", call,
                                             gameObject()->name(), info.senderActor));
    return false;
}

void kx_AIShooterAttack::RegisterCalls() {
    if (callsRegistered_) return;
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    // Set only once a view was found, so a failed attempt in Awake leaves the one in Start free to
    // register.
    callsRegistered_ = true;
    view->RegisterRpc(this, kSyncWeapon, [this](const NetArray& a, const MessageInfo& info) {
        if (!FromController(info, kSyncWeapon)) return;
        // Count and type are checked before the argument is dereferenced below; a wrong payload is
        // logged and changes nothing.
        if (a.size() != 1 || !a[0].Is<std::int32_t>()) {
            engine::Debug::LogWarning("Dropped \"SyncAIWeapon\": its argument is not one int.");
            return;
        }
        SyncAIWeapon(*a[0].Get<std::int32_t>());
    });
    view->RegisterRpc(this, kFire, [this](const NetArray& a, const MessageInfo& info) {
        if (!FromController(info, kFire)) return;
        if (a.size() != 2 || !a[0].Is<engine::Vector3>() || !a[1].Is<engine::Vector3>()) {
            engine::Debug::LogWarning("Dropped \"RpcAIFire\": its arguments are not two vectors.");
            return;
        }
        kx_AIWeapon* weapon = Weapon.get();
        // A shot that arrives before the weapon has been selected is dropped.
        if (!weapon) return;
        // One message stands for the whole shotgun blast. The pellets are spawned here, and each
        // draws its own spread, so they need not fly exactly as on the sending machine.
        const int shots = weapon->Info().Type == GunType::Shotgun ? std::max(weapon->bulletsPerShot, 1) : 1;
        for (int i = 0; i < shots; ++i) FireProjectile(*a[0].Get<engine::Vector3>(), *a[1].Get<engine::Vector3>(), true);
        FireEffects();
    });
    view->RegisterRpc(this, kReload, [this](const NetArray&, const MessageInfo& info) {
        if (!FromController(info, kReload) || !Weapon) return;
        StartCoroutine(Reload(true), "Reload");
    });
    view->RegisterRpc(this, kFireGrenade, [this](const NetArray& a, const MessageInfo& info) {
        if (!FromController(info, kFireGrenade)) return;
        if (a.size() != 2 || !a[0].Is<engine::Vector3>() || !a[1].Is<engine::Vector3>()) {
            engine::Debug::LogWarning("Dropped \"FireGrenadeRPC\": its arguments are not two vectors.");
            return;
        }
        if (!Weapon) return;
        // The replay gets the velocity and direction worked out by the thrower, so it does not aim
        // at a target of its own.
        StartCoroutine(ThrowGrenade(true, *a[0].Get<engine::Vector3>(), *a[1].Get<engine::Vector3>()), "Grenade");
    });
}

// ---- weapon selection --------------------------------------------------------------------------

void kx_AIShooterAttack::SyncAIWeapon(int id) {
    // The sign and the upper bound are tested before the index is used, and an empty slot is
    // refused as well. A refused index leaves the present weapon in place.
    if (id < 0 || id >= static_cast<int>(aiWeapons.size()) || !aiWeapons[static_cast<std::size_t>(id)]) {
        engine::Debug::LogWarning(engine::Format("Ignored \"SyncAIWeapon\" {0} on {1}: the body has {2} weapons.", id,
                                                 gameObject()->name(), aiWeapons.size()));
        return;
    }
    WeaponID = id;
    Weapon = aiWeapons[static_cast<std::size_t>(id)];
    // All models are switched off before the selected one is switched on, so it does not matter
    // which was visible before.
    for (const auto& w : aiWeapons)
        if (kx_AIWeapon* model = w.get()) model->gameObject()->SetActive(false);
    kx_AIWeapon* weapon = Weapon.get();
    weapon->gameObject()->SetActive(true);
    // A newly selected weapon starts with a full magazine.
    bullets = weapon->Bullets;
    weapon->Initialize(this);
    if (engine::Animator* animator = Anim.get()) animator->SetInteger("GunType", static_cast<int>(weapon->Info().Type));
}

// Falls back to this object's own position when there is no weapon or no fire point. CheckVision
// in the agent starts its sight line here too.
engine::Vector3 kx_AIShooterAttack::GetFirePosition() {
    if (kx_AIWeapon* weapon = Weapon.get())
        if (engine::Transform* point = weapon->FirePoint.get()) return point->position();
    return transform()->position();
}

engine::Vector3 kx_AIShooterAttack::BodyPosition() { return transform()->root()->position(); }

// ---- firing ------------------------------------------------------------------------------------

void kx_AIShooterAttack::Fire(FireReason reason) {
    // False from the last bullet of a magazine until the local Reload has finished.
    if (!canFire) return;
    kx_AIShooterAgent* ai = Brain();
    if (!ai || ai->ObstacleBetweenTarget) return;
    // Below 10 units the reason becomes Forced, which skips the test of playerInFront. OnMove
    // skips it too; the obstacle test above holds for all reasons.
    if (ForceFireWhenTargetClose && ai->CachedTargetDistance() < 10)
        reason = FireReason::Forced;
    else if (reason == FireReason::Normal && !ai->playerInFront)
        return;
    kx_AIWeapon* weapon = Weapon.get();
    if (!weapon) return;
    // kx_AIShooterHealth::Die puts this mark into the names of dead bots and their aim targets.
    // The brain is told to finish with such a target, and no bullet is spent.
    if (engine::Transform* target = ai->Target.get(); target && target->gameObject()->name().find("(die)") != std::string::npos) {
        ai->KillTheTarget();
        return;
    }
    const float now = engine::Time::time();
    if (attackTime > now) return;
    // A grenade needs a far target, more than 5 shots counted in FollowingShoots and a lucky draw.
    // A draw above 165 out of 200 comes up about one time in six.
    if (Grenades > 0 && ai->CachedTargetDistance() >= MinumumDistanceForGranades && FollowingShoots > 5 &&
        engine::Random::Range(0, 200) > 165) {
        StartCoroutine(ThrowGrenade(false, engine::Vector3{}, engine::Vector3{}), "Grenade");
        attackTime = now + 3.3f;
        return;
    }
    const kx_GunInfo& info = weapon->Info();
    if (engine::Animator* animator = Anim.get()) animator->Play("Fire" + std::string(GunTypeName(info.Type)), 1, 0);
    // Firing on the move is slower: with a FireRate of 0.1 the next shot comes 0.2 to 0.5 seconds
    // later instead of 0.1.
    attackTime = now + (reason == FireReason::OnMove ? engine::Random::Range(info.FireRate * 2, info.FireRate * 5)
                                                      : info.FireRate);
    const engine::Vector3 origin = GetFirePosition();
    const engine::Vector3 aim = ai->TargetPosition();
    const int shots = info.Type == GunType::Shotgun ? std::max(weapon->bulletsPerShot, 1) : 1;
    for (int i = 0; i < shots; ++i) FireProjectile(origin, aim, false);
    FireEffects();
    // A shotgun blast costs one bullet however many pellets it has.
    --bullets;
    ++FollowingShoots;
    // Sent to the others only, since this machine has already fired. Origin and aim are sent
    // without the spread.
    if (engine::net::NetworkView* view = networkView()) view->RPC(kFire, engine::net::RpcTarget::Others, origin, aim);
    if (bullets <= 0) {
        // Cleared before the reload starts, so no further shot can slip in during its waits.
        canFire = false;
        StartCoroutine(Reload(false), "Reload");
    } else if (FollowingShoots > weapon->maxFollowingShots && engine::Random::Range(0, 15) > 12) {
        // Past maxFollowingShots, a draw above 12 out of 15 ends the burst. The pause of up to 5
        // seconds is added to the fire interval already set, and the count starts again.
        attackTime += engine::Random::Range(0.01f, 5.0f);
        FollowingShoots = 0;
    }
    // This class does not clear the flag itself; it stays set until SetIsFiring(false) is called.
    isFiring = true;
}

// The results lie within 6 either way for Pro (3 * 2), 18 for Casual (6 * 3) and 50 for any other
// accuracy (10 * 5).
float kx_AIShooterAttack::AccuracySpread(AIWeaponAccuracy accuracy) {
    switch (accuracy) {
        case AIWeaponAccuracy::Pro: return engine::Random::Range(-3.0f, 3.0f) * 2;
        case AIWeaponAccuracy::Casual: return engine::Random::Range(-6.0f, 6.0f) * 3;
        default: return engine::Random::Range(-10.0f, 10.0f) * 5;
    }
}

void kx_AIShooterAttack::FireProjectile(const engine::Vector3& origin, const engine::Vector3& aimPoint, bool remote) {
    kx_AIWeapon* weapon = Weapon.get();
    kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance();
    if (!weapon || !pool) return;
    engine::GameObject* shot = pool->Instantiate(weapon->BulletName, origin, transform()->root()->rotation());
    if (!shot) return;
    bullet = shot;
    const engine::Vector3 toAim = aimPoint - origin;
    // When the aim point coincides with the origin there is no direction to look along, so the
    // shot keeps the body's rotation from the spawn.
    if (toAim.sqrMagnitude() > 1e-10f) shot->transform()->SetRotation(engine::Quaternion::LookRotation(toAim));
    kx_AIShooterAgent* ai = Brain();
    const AIWeaponAccuracy accuracy =
        ai && ai->behaviorSettings ? ai->behaviorSettings->weaponAccuracy : AIWeaponAccuracy::Casual;
    const kx_GunInfo& info = weapon->Info();
    // Every projectile keeps a record of its own: the next shot refills m_BulletData.
    BulletData data;
    data.Damage = static_cast<float>(info.Damage);
    // Marks a replayed shot, so that the projectile can tell it from the one on the machine that
    // fired.
    data.isNetwork = remote;
    data.Position = BodyPosition();
    data.WeaponID = weapon->GunID;
    // The axes are drawn separately, so the error can go in any direction; the third component is
    // fixed at 1.
    const float x = AccuracySpread(accuracy);
    const float y = AccuracySpread(accuracy);
    data.Inaccuracity = engine::Vector3{x, y, 1};
    data.Speed = 300;
    data.Range = static_cast<float>(info.Range);
    data.WeaponName = info.Name;
    if (const engine::net::NetworkView* view = networkView()) data.ActorViewID = view->viewId();
    if (ai) data.VantorActor = ai->BotVantorActor();
    m_BulletData = data;
    if (auto* projectile = shot->GetComponent<kx_ProjectileBase>())
        projectile->InitProjectile(data);
    else
        engine::Debug::LogWarning("The pooled object " + weapon->BulletName + " has no projectile to initialise.");
}

// Runs once per shot, not per pellet, both where the shot was fired and where it is replayed.
void kx_AIShooterAttack::FireEffects() {
    kx_AIWeapon* weapon = Weapon.get();
    if (!weapon) return;
    if (engine::AudioSource* source = FireSource.get(); source && source->enabled() && weapon->fireSound) {
        source->clip = weapon->fireSound;
        source->pitch = engine::Random::Range(0.85f, 1.1f);
        source->Play();
    }
    if (engine::ParticleSystem* flash = weapon->MuzzleFlash.get()) flash->Play();
    FlashMiniMap();
}

void kx_AIShooterAttack::FlashMiniMap() {
    kx_MiniMapItem* item = miniMapItem.get();
    kx_AIShooterAgent* ai = Brain();
    // Teammates are not flashed, and an item under a reveal hold is left alone so that the timed
    // hide cannot end the hold early.
    if (!item || (ai && ai->isTeamMate()) || item->revealHold()) return;
    item->ShowItem();
    // Drops the pending hide, so rapid fire keeps the item visible: shots at 0 and 0.2 seconds
    // hide it at 0.45.
    CancelInvoke("HideMiniMapFlash");
    Invoke("HideMiniMapFlash", 0.25f);
}

void kx_AIShooterAttack::HideMiniMapFlash() {
    // Checked again because a hold may have begun during the quarter second of waiting.
    if (kx_MiniMapItem* item = miniMapItem.get(); item && !item->revealHold()) item->HideItem();
}

// ---- grenades ----------------------------------------------------------------------------------

engine::Vector3 kx_AIShooterAttack::GrenadeVelocity(const engine::Vector3& d, const engine::Vector3& g) {
    constexpr float speed = 15;
    // Asking for a launch speed of 15 in d = v * t + g * t * t / 2 gives a quadratic in t squared.
    // These are its terms, and a negative c means no flight time reaches the target.
    const float a = engine::Vector3::Dot(d, g) + speed * speed;
    const float b = g.sqrMagnitude();
    const float c = a * a - d.sqrMagnitude() * b;
    // Zero gravity also goes here, as it would divide by zero below. The fallback throws at 15
    // along the flat direction and 10.5 upward, or straight up if there is no flat direction.
    if (c < 0 || b <= 0) {
        engine::Vector3 h{d.x, 0, d.z};
        const float length = h.magnitude();
        h = length > 0.00001f ? h / length : engine::Vector3{};
        return engine::Vector3{speed * h.x, 10.5f, speed * h.z};
    }
    // The plus sign takes the longer flight, the high arc. With gravity 10 and a target 10 units
    // away on level ground, a = 225, b = 100 and c = 40625, so t is about 2.92 and the velocity
    // about 3.42 forward and 14.6 up.
    const float t = std::sqrt(2 * (a + std::sqrt(c)) / b);
    return d / t - g * (t / 2);
}

engine::Routine kx_AIShooterAttack::ThrowGrenade(bool replay, engine::Vector3 velocity, engine::Vector3 forward) {
    kx_AIWeapon* weapon = Weapon.get();
    if (engine::Animator* animator = Anim.get()) {
        animator->SetInteger("UpperState", 2);
        animator->Play("FireGrenade", 1, 0);
    }
    if (weapon) attackTime = engine::Time::time() + weapon->Info().FireRate;
    // The grenade leaves the hand 0.2 seconds into the animation, so the origin and target are
    // read only after this wait.
    co_await engine::WaitForSeconds(0.2f);
    engine::Transform* point = GrenadeFirePoint.get();
    const engine::Vector3 origin = point ? point->position() : GetFirePosition();
    engine::GameObject* grenade =
        Grenade.empty() ? nullptr : engine::Templates::Instantiate(Grenade, origin, transform()->root()->rotation());
    // Ending here leaves the grenade count as it was and sends nothing to the others.
    if (!grenade) co_return;
    BulletData data;
    data.Damage = 100;
    data.isNetwork = replay;
    data.Position = BodyPosition();
    data.WeaponID = 3;
    // Both axes share one draw, unlike those of a bullet: r = 2 gives 4, 4, 1.
    const float r = engine::Random::Range(-3.0f, 3.0f);
    data.Inaccuracity = engine::Vector3{2 * r, 2 * r, 1};
    data.Range = 5;
    data.Speed = GrenadeSpeed;
    data.WeaponName = "Grenade";
    engine::net::NetworkView* view = networkView();
    if (view) {
        data.ActorViewID = view->viewId();
        data.VantorActor = std::make_shared<VantorPlayer>(view, false, true);
    }
    m_BulletData = data;
    if (auto* projectile = grenade->GetComponent<kx_ProjectileBase>()) projectile->InitProjectile(data);
    engine::Rigidbody* body = grenade->GetComponent<engine::Rigidbody>();
    // Only the local throw aims, uses up a grenade and tells the others; a replay keeps the values
    // it was started with.
    if (!replay) {
        kx_AIShooterAgent* ai = Brain();
        const engine::Vector3 target = ai ? ai->TargetPosition() : origin + transform()->forward() * 10;
        velocity = GrenadeVelocity(target - BodyPosition(), engine::Physics::gravity());
        // This direction only turns the grenade; its flight comes from the velocity.
        forward = (target - grenade->transform()->position()).normalized();
        --Grenades;
        if (view) view->RPC(kFireGrenade, engine::net::RpcTarget::Others, velocity, forward);
    }
    if (forward.sqrMagnitude() > 1e-10f) grenade->transform()->SetRotation(engine::Quaternion::LookRotation(forward));
    if (body) {
        // Relative torque acts along the grenade's own axes, so the rotation has to be set before
        // it.
        body->AddRelativeTorque(engine::Vector3{-5500, 0, 0});
        body->SetVelocity(velocity);
    }
    FlashMiniMap();
}

// ---- reload ------------------------------------------------------------------------------------

float kx_AIShooterAttack::ReloadDuration() const {
    const kx_AIWeapon* weapon = Weapon.get();
    // Must match the waits in Reload(false): three sounds give 0.25 + 3 * 0.5 = 1.75 seconds.
    return 0.25f + 0.5f * static_cast<float>(weapon ? weapon->reloadSounds.size() : 0);
}

engine::Routine kx_AIShooterAttack::Reload(bool replay) {
    if (!replay)
        if (engine::net::NetworkView* view = networkView()) view->RPC(kReload, engine::net::RpcTarget::Others);
    // The message goes out before this wait and a replay skips it, which makes up for some of the
    // time the message travels.
    if (!replay) co_await engine::WaitForSeconds(0.25f);
    if (engine::Animator* animator = Anim.get()) animator->SetInteger("UpperState", 2);
    // A copy, because the loop waits between clips and the weapon may be changed meanwhile. The
    // shared pointers keep the clips alive until it ends.
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
    if (kx_AIWeapon* weapon = Weapon.get()) sounds = weapon->reloadSounds;
    for (const auto& clip : sounds) {
        if (engine::AudioSource* source = FireSource.get(); source && source->enabled() && clip) {
            source->clip = clip;
            source->Play();
        }
        // Waits even when a clip is missing or cannot be played, so the length depends only on the
        // number of entries.
        co_await engine::WaitForSeconds(0.5f);
    }
    if (engine::Animator* animator = Anim.get()) animator->SetInteger("UpperState", 0);
    // A replay ends with the animation; the magazine and canFire belong to the machine that does
    // the firing.
    if (replay) co_return;
    canFire = true;
    // Reads Weapon afresh, so a change during the reload fills the magazine of the new one.
    if (kx_AIWeapon* weapon = Weapon.get()) bullets = weapon->Bullets;
}

void kx_AIShooterAttack::OnDeath() {
    // Ends a running reload and also a throw still in its 0.2 second wait, so a dead bot releases
    // no grenade.
    StopAllCoroutines();
    CancelInvoke("HideMiniMapFlash");
    // The timed hide has just been cancelled, so the item is hidden here at once, even under a
    // reveal hold.
    if (kx_MiniMapItem* item = miniMapItem.get()) item->HideItem();
}

}  // namespace Vantor
