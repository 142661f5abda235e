/*
 * Flies the helicopter on its owner's machine and mirrors it on the others. The owner moves, turns
 * and fires it every frame, while the other copies ease toward the pose received in
 * OnSerializeView and repeat shots sent by remote call. SetupFor supplies the player to follow and
 * starts a search, about once a second, that picks the enemy which Rotation and Fire then use.
 * Losing that enemy clears the shared target, and the search waits before choosing again.
 */
#include "modes/killstreaks/kx_HelicopterSupportAI.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "match/flow/kx_GameManager.h"
#include "modes/killstreaks/AbilityFeedIcons.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionYaw.h"
#include "platform/physics/Physics.h"
#include "weapons/projectiles/BulletData.h"
#include "weapons/projectiles/kx_ProjectileBase.h"

namespace Vantor::Addon::KillStreak {

using engine::Quaternion;
using engine::Vector3;
using engine::net::MessageInfo;
using engine::net::NetArray;
using engine::net::NetValue;

// A triangle wave from 0 up to 2 and back every 4 seconds: time 1 gives 1, time 2 gives 2, time 3
// gives 1, time 4 gives 0.
float kx_HelicopterSupportAI::PingPong(float time) { return 2.0f - std::fabs(std::fmod(time, 4.0f) - 2.0f); }

void kx_HelicopterSupportAI::Awake() {
    kx_Behaviour::Awake();
    // The received pose starts as the spawn pose, so a remote copy holds its place until the first
    // stream arrives.
    lastPosition = destinationPosition = correctPlayerPos = transform()->position();
    correctPlayerRot = transform()->rotation();
    RegisterCalls();
}

void kx_HelicopterSupportAI::RegisterCalls() {
    // Awake and Start both come here. The flag is set once a view is found, so Start can make up
    // for an Awake without one and nothing is registered twice.
    if (callsRegistered_) return;
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    callsRegistered_ = true;
    engine::Ref<kx_HelicopterSupportAI> self(this);
    // Both calls are the owner's to make: anyone else's is refused.
    auto fromOwner = [self](const MessageInfo& info, const char* call) {
        // The owner is looked up at each call instead of being captured at registration, so the
        // test follows the view's current owner.
        engine::net::NetworkView* v = self ? self->networkView() : nullptr;
        if (v && info.senderActor == v->ownerActorNr()) return true;
        engine::Debug::LogWarningFormat("Refused \"{0}\" on {1} from actor {2}: not the helicopter's owner.", call,
                                        self ? self->gameObject()->name() : std::string("a helicopter"),
                                        info.senderActor);
        return false;
    };
    view->RegisterRpc(this, kFireCall, [self, fromOwner](const NetArray& a, const MessageInfo& info) {
        if (!self || !fromOwner(info, kFireCall)) return;
        // Count and type are checked first because the value is dereferenced below.
        if (a.size() != 1 || !a[0].Is<Vector3>()) {
            engine::Debug::LogWarningFormat("Dropped \"{0}\" on {1}: not one vector.", kFireCall, self->gameObject()->name());
            return;
        }
        self->RPCHeliFire(*a[0].Get<Vector3>());
    });
    view->RegisterRpc(this, kMemeSoundCall, [self, fromOwner](const NetArray&, const MessageInfo& info) {
        if (self && fromOwner(info, kMemeSoundCall)) self->PlayMemeSound();
    });
}

void kx_HelicopterSupportAI::Start() {
    kx_Behaviour::Start();
    // Must precede the sound call below, which also runs on this machine and needs its handler
    // registered.
    RegisterCalls();
    // One arrival sound on every machine: only the owner's copy asks for it.
    if (isMine())
        if (engine::net::NetworkView* view = networkView()) view->RPC(kMemeSoundCall, engine::net::RpcTarget::All);
}

void kx_HelicopterSupportAI::OnEnable() {
    kx_Behaviour::OnEnable();
    engine::Ref<kx_HelicopterSupportAI> self(this);
    kx_EventHandler::onLocalPlayerSpawn.Add(this, [self] {
        // A copy that SetupFor has not prepared ignores the spawn and gains no player to follow.
        if (self && self->set_up_) self->OnLocalSpawn();
    });
}

void kx_HelicopterSupportAI::OnDisable() {
    kx_EventHandler::RemoveAll(this);
    kx_Behaviour::OnDisable();
}

void kx_HelicopterSupportAI::SetupFor(const engine::net::PlayerPtr& actor) {
    actorPlayer = actor;
    // This is the point the withdrawal flies back to, so SetupFor has to run while the helicopter
    // is still where it appeared.
    startPosition = lastPosition = transform()->position();
    // With no player to follow yet, the helicopter hovers around its starting point.
    lastTargetPosition = startPosition;
    if (kx_GameManager* gm = kx_GameManager::Instance())
        if (engine::GameObject* player = gm->LocalPlayer.get()) followTarget = player->transform();
    // A repeated setup changes the player and start point but must not start a second search loop.
    if (!set_up_) StartCoroutine(FindTargets(), "TargetFinder");
    set_up_ = true;
}

engine::Routine kx_HelicopterSupportAI::FindTargets() {
    co_await engine::WaitForSeconds(1);
    for (;;) {
        TargetFinder();
        co_await engine::WaitForSeconds(1);
    }
}

void kx_HelicopterSupportAI::OnLocalSpawn() {
    if (kx_GameManager* gm = kx_GameManager::Instance())
        if (engine::GameObject* player = gm->LocalPlayer.get()) followTarget = player->transform();
}

void kx_HelicopterSupportAI::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    if (isMine()) {
        Movement();
        Rotation();
        // The vector is ignored for the owner's own shots, which aim at enemyTarget.
        Fire(false, Vector3());
    } else {
        engine::Transform* t = transform();
        // Covers a share of the remaining gap: a 0.02 s frame closes a tenth of it, and a frame of
        // 0.2 s or longer lands on the received position.
        t->SetPosition(Vector3::Lerp(t->position(), correctPlayerPos, std::clamp(dt * 5, 0.0f, 1.0f)));
        t->SetRotation(Quaternion::Slerp(t->rotation(), correctPlayerRot, dt * 5));
    }
    Helix();
}

void kx_HelicopterSupportAI::Movement() {
    engine::Transform* t = transform();
    const float dt = engine::Time::deltaTime();
    Vector3 target;
    float factor = 0;
    if (drawBack) {
        target = startPosition;
        factor = std::clamp(dt * 0.1f, 0.0f, 1.0f);
    } else {
        floatOffset = PingPong(engine::Time::time());
        if (engine::Transform* follow = followTarget.get()) {
            lastTargetPosition = follow->position() + Vector3(0, altitudeFromTarget + floatOffset, 0);
            target = lastTargetPosition;
        } else {
            target = lastTargetPosition + Vector3(0, floatOffset, 0);
        }
        // The step shrinks with the distance: at 0.02 s the factor is 0.0044, so a gap of 650
        // closes by about 2.9 in that frame. The clamp keeps a long frame from overshooting.
        factor = std::clamp(dt * 0.22f, 0.0f, 1.0f);
    }
    const Vector3 current = t->position();
    destinationPosition = current + (target - current) * factor;
    t->SetPosition(destinationPosition);
    // A frame without time tells nothing of the speed: the last one stays.
    if (dt > 0) velocity = (destinationPosition - lastPosition) / dt;
    // Stored after the velocity is worked out; any earlier and the difference would be zero.
    lastPosition = destinationPosition;
}

void kx_HelicopterSupportAI::Rotation() {
    engine::Transform* t = transform();
    const Vector3 position = t->position();
    engine::Transform* follow = followTarget.get();
    // A direction of almost no length has no heading, so the fallback rotation is kept.
    auto look = [](const Vector3& direction, const Quaternion& fallback) {
        return direction.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(direction) : fallback;
    };
    Quaternion goal = t->rotation();
    if (!follow) {
        goal = look(t->forward() * 10 - position, goal);
    } else if (!haveArrive) {
        // Arrival is remembered for good, so later distance from the player does not bring back
        // the approach heading. With an altitude of 40, it counts from 60 away.
        if (Vector3::Distance(position, follow->position()) <= altitudeFromTarget + 20) haveArrive = true;
        goal = look(follow->position() + Vector3(0, altitudeFromTarget, 0) - position, goal);
    } else if (drawBack) {
        goal = look(startPosition, goal);
    } else if (engine::Transform* enemy = enemyTarget.get()) {
        const Vector3 e = enemy->position();
        // The enemy's height is replaced by the helicopter's own, which keeps the heading level
        // instead of pitching the nose at a target on the ground.
        goal = look(Vector3(e.x, position.y, e.z) - position, goal);
    } else {
        goal = Quaternion::Euler(0, engine::EulerYaw(follow->rotation()), 0);
    }
    // Leans with the world-space velocity, within limits: a velocity of (40, 0, 10) gives 10
    // degrees about x and -26 about z. Multiplying on the left applies the lean about the world
    // axes, whatever the heading.
    const Quaternion tilt = Quaternion::Euler(std::clamp(velocity.z, -30.0f, 30.0f), 0, std::clamp(-velocity.x, -26.0f, 26.0f));
    t->SetRotation(Quaternion::Slerp(t->rotation(), tilt * goal, engine::Time::deltaTime() * 0.5f));
}

// Falls back to the actor's own transform and can still answer null, which the caller checks.
engine::Transform* kx_HelicopterSupportAI::AimOf(const VantorPlayer& actor) {
    if (engine::Transform* aim = actor.AimPosition.get()) return aim;
    return actor.Actor.get();
}

std::vector<std::shared_ptr<VantorPlayer>> kx_HelicopterSupportAI::Candidates() const {
    kx_GameManager* gm = kx_GameManager::Instance();
    if (!gm) return {};
    if (GetGameModeUpdated() == GameMode::ZM) return gm->GetZombies();
    return gm->GetNonTeamMatePlayers(true);
}

void kx_HelicopterSupportAI::TargetFinder() {
    if (enemyTarget) return;
    // The target was lost since the last pass. This pass just stops the sound and notes the time;
    // a loss noted at 11 s allows a new search from 13 s.
    if (wasTargeting) {
        waitBeforeTargetAgain = engine::Time::time();
        wasTargeting = false;
        StopFireSound();
        return;
    }
    if (engine::Time::time() - waitBeforeTargetAgain < 2) return;
    enemysInMap = Candidates();
    const Vector3 position = transform()->position();
    // The altitude is added because hovering overhead already uses up that much distance. With
    // altitude 40 and radius 30 the range is 70, about 57 sideways over level ground.
    const float range = altitudeFromTarget + detectionRadius;
    // The first candidate that passes is taken, in list order and not by distance.
    for (const auto& candidate : enemysInMap) {
        if (!candidate || !candidate->isAlive || !candidate->Actor) continue;
        engine::Transform* aim = AimOf(*candidate);
        if (!aim || aim->gameObject()->name().find("(die)") != std::string::npos) continue;
        // Distance is tested first, so the linecast is spared for anyone out of range.
        if (Vector3::Distance(position, aim->position()) > range || !isInSight(aim->position())) continue;
        enemyTarget = aim;
        wasTargeting = true;
        return;
    }
}

bool kx_HelicopterSupportAI::isInSight(const Vector3& target) const {
    const engine::Transform* muzzle = firePoint.get();
    const Vector3 from = muzzle ? muzzle->position() : transform()->position();
    // Any hit on detectionLayers counts as blocked. Those layers should hold what hides a target,
    // since a line ending inside a body on one of them would hit that body as well.
    return !engine::Physics::Linecast(from, target, detectionLayers, engine::QueryTriggerInteraction::Ignore);
}

void kx_HelicopterSupportAI::Fire(bool isNetwork, const Vector3& targetPosition) {
    Vector3 aimAt = targetPosition;
    // Shots received from the owner skip all these checks and go straight to the given point.
    if (!isNetwork) {
        // Firing is unlocked once, when the helicopter first comes close enough to its player, and
        // stays unlocked; the unlocking frame itself fires nothing.
        if (!canFire) {
            engine::Transform* follow = followTarget.get();
            if (follow && Vector3::Distance(transform()->position(), follow->position()) <= altitudeFromTarget + 10)
                canFire = true;
            return;
        }
        engine::Transform* enemy = enemyTarget.get();
        if (!enemy) return;
        if (enemy->gameObject()->name().find("(die)") != std::string::npos) {
            enemyTarget = nullptr;
            return;
        }
        const float now = engine::Time::time();
        if (now - lastFire < fireRate) return;
        // Set before the sight test, so a shot refused below still uses up its interval.
        lastFire = now;
        aimAt = enemy->position();
        // The linecast runs when a due shot falls on a frame number divisible by 15, not for every
        // shot.
        if (engine::Time::frameCount() % 15 == 0 && !isInSight(aimAt)) {
            // wasTargeting stays true here, which makes the next TargetFinder pass begin the
            // two-second wait.
            enemyTarget = nullptr;
            StopFireSound();
            return;
        }
    }
    engine::Transform* muzzle = firePoint.get();
    const Vector3 from = muzzle ? muzzle->position() : transform()->position();
    const Vector3 toTarget = aimAt - from;
    const Quaternion rotation = toTarget.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(toTarget) : transform()->rotation();
    if (kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance())
        if (engine::GameObject* shot = pool->Instantiate("bullet", from, rotation))
            if (auto* projectile = shot->GetComponent<kx_ProjectileBase>()) {
                BulletData data;
                data.ImpactForce = 10;
                data.Damage = static_cast<float>(bulletDamage);
                data.SetInaccuracity(0.6f, 3);
                data.Speed = 425;
                data.WeaponName = kWeaponName;
                data.Position = transform()->position();
                data.isNetwork = isNetwork;
                // The complement makes the id negative for a custom icon: index 3 becomes -4, and
                // complementing -4 gives 3 again.
                data.WeaponID = AbilityWeaponID(kWeaponName);
                data.Range = 600;
                data.ActorViewID = kx_Vantor::LocalPlayer::ViewID();
                if (kx_GameManager* gm = kx_GameManager::Instance()) data.VantorActor = gm->LocalActor;
                data.IsLocalPlayer = !isNetwork;
                projectile->InitProjectile(data);
            }
    ++shots_;
    if (engine::AudioSource* source = muzzle ? muzzle->gameObject()->GetComponent<engine::AudioSource>() : nullptr) {
        // The fire sound loops, so a running one is left alone; restarting it at each shot would
        // cut it short.
        if (!source->isPlaying()) {
            if (fireAudio) source->clip = fireAudio;
            source->loop = true;
            source->Play();
        }
    }
    // The owner has already fired its own shot, so it goes to the others alone. A received shot is
    // not sent on, or the machines would echo it.
    if (!isNetwork)
        if (engine::net::NetworkView* view = networkView()) view->RPC(kFireCall, engine::net::RpcTarget::Others, aimAt);
}

void kx_HelicopterSupportAI::StopFireSound() {
    engine::Transform* muzzle = firePoint.get();
    if (engine::AudioSource* source = muzzle ? muzzle->gameObject()->GetComponent<engine::AudioSource>() : nullptr)
        source->Stop();
}

void kx_HelicopterSupportAI::Helix() {
    engine::Transform* rotor = helixTransform.get();
    if (!rotor) return;
    Vector3 euler = rotor->localEulerAngles();
    euler.z += 19;
    rotor->SetLocalEulerAngles(euler);
}

void kx_HelicopterSupportAI::PlayMemeSound() {
    try {
        // A missing clip ends in the warning below, and the exception does not leave the remote
        // call's handler.
        if (!helicopterMemeSound) throw std::runtime_error("no arrival sound");
        engine::GameObject* child = engine::GameObject::Create("Helicopter Audio Sound");
        // Parenting without keeping the world position puts the source at the helicopter, so the
        // sound travels with it.
        child->transform()->SetParent(transform(), false);
        auto* source = child->AddComponent<engine::AudioSource>();
        source->clip = helicopterMemeSound;
        source->spatialBlend = 1;
        source->Play();
    } catch (const std::exception&) {
        engine::Debug::LogWarning("Helicopter Sound Inactive");
    }
}

void kx_HelicopterSupportAI::RPCHeliFire(const Vector3& targetPosition) { Fire(true, targetPosition); }

void kx_HelicopterSupportAI::OnSerializeView(engine::net::NetStream& stream, const MessageInfo&) {
    if (stream.IsWriting()) {
        stream.SendNext(NetValue(transform()->position()));
        stream.SendNext(NetValue(transform()->rotation()));
        return;
    }
    // Both values are taken off the stream before either is checked, in the order they were
    // written: position, then rotation.
    const NetValue pos = stream.ReceiveNext(), rot = stream.ReceiveNext();
    if (!pos.Is<Vector3>() || !rot.Is<Quaternion>()) {
        engine::Debug::LogWarning("Helicopter stream dropped on " + gameObject()->name() + ": wrong values.");
        return;
    }
    // Stored as goals once both values are valid; OnUpdate eases the copy toward them.
    correctPlayerPos = *pos.Get<Vector3>();
    correctPlayerRot = *rot.Get<Quaternion>();
}

}  // namespace Vantor::Addon::KillStreak
