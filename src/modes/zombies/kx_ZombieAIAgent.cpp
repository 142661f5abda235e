/*
 * Steers a zombie on the machine that owns it and replays the result on the others. Awake
 * registers the remote calls, Initialize sets health and navigation once, and OnUpdate then
 * branches into OwnerUpdate or CopyUpdate. The owner sends attacks, stuns and animation triggers
 * to all machines, itself included, so the Rpc methods hold the visible effects. Damage travels
 * the same way from DoDamage to RpcDoDamage until health reaches 0 and Die runs. Times such as
 * movementFrozenUntil and nextAttackPossibleAt are compared with the local clock and gate the
 * owner's movement and attacks.
 */
#include "modes/zombies/kx_ZombieAIAgent.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/MatchScreens.h"
#include "modes/zombies/IZombieDamageable.h"
#include "modes/zombies/kx_ZMRewardSpawner.h"
#include "modes/zombies/kx_ZombieAIAnimations.h"
#include "modes/zombies/kx_ZombieAIModel.h"
#include "modes/zombies/kx_ZombieAudioManager.h"
#include "modes/zombies/kx_ZombieAnimationTrigger.h"
#include "modes/zombies/kx_ZombieWaveSurvival.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/net/NetworkService.h"
#include "platform/physics/Collider.h"
#include "platform/text/Format.h"
#include "player/health/DamageData.h"
#include "player/kx_Footstep.h"

namespace Vantor {

using engine::Quaternion;
using engine::Vector3;
using engine::net::MessageInfo;
using engine::net::NetArray;
using engine::net::NetValue;

namespace {

constexpr const char* kCustomPrefix = "cmd:";
constexpr const char* kKilledName = "Zombie";

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

void DropCall(const char* call, const std::string& zombie, const char* why) {
    engine::Debug::LogWarningFormat("Dropped \"{0}\" on {1}: {2}.", call, zombie, why);
}

}  // namespace

std::shared_ptr<const kx_ZombieAISettings> kx_ZombieAIAgent::Settings() const {
    // One shared default object serves each zombie without settings, so callers need no null
    // check.
    static const std::shared_ptr<const kx_ZombieAISettings> defaults = std::make_shared<kx_ZombieAISettings>();
    return settings ? settings : defaults;
}

IZombieDamageable* kx_ZombieAIAgent::ActiveDamageable() const {
    return dynamic_cast<IZombieDamageable*>(activeDamageable.get());
}

// Creation ------------------------------------------------------------------------------------

void kx_ZombieAIAgent::Awake() {
    kx_PlayerHealthManagerBase::Awake();
    if (!settings) settings = kx_ZombieAISettings::Load(settingsAsset);
    m_Transform = transform();
    nma_ = GetComponent<engine::NavMeshAgent>();
    agentCollider = GetComponent<engine::Collider>();
    zws = kx_ZombieWaveSurvival::Instance();
    aiModel_ = GetComponentInChildren<kx_ZombieAIModel>(true);
    // Starts the streamed pose at the current one, so CopyUpdate has no false target to pull a
    // copy towards before the first packet.
    syncPos = transform()->position();
    syncRot = transform()->rotation();
    RegisterCalls();
    engine::Ref<kx_ZombieAIAgent> self(this);
    kx_RoomCallbacks::PlayerEnteredRoom.Add(this, [self](const engine::net::PlayerPtr& player) {
        // Only the master client sends, and only to the newcomer, whose copy would otherwise start
        // from full health although hits were already taken.
        if (!self || !player || player->isMasterClient() || !kx_RoomNetwork::IsMasterClient()) return;
        if (engine::net::NetworkView* view = self->networkView())
            view->RPC(kSyncHealth, player, static_cast<std::int32_t>(self->GetHealth()));
    });
    kx_RoomCallbacks::MasterClientSwitched.Add(this, [self](const engine::net::PlayerPtr&) {
        if (self) self->SetNavigationForOwner();
    });
}

void kx_ZombieAIAgent::OnDisable() {
    kx_RoomCallbacks::PlayerEnteredRoom.RemoveAll(this);
    kx_RoomCallbacks::MasterClientSwitched.RemoveAll(this);
    kx_PlayerHealthManagerBase::OnDisable();
}

// Compares the sender with the actor that controls the view now, so after a change of owner the
// new owner's calls pass and the old one's are refused.
bool kx_ZombieAIAgent::FromOwner(const MessageInfo& info, const char* call) const {
    const engine::net::NetworkView* view = networkView();
    if (info.sender && view && info.sender->actorNumber() == view->controllerActorNr()) return true;
    engine::Debug::LogWarningFormat("Refused \"{0}\" on {1} from actor {2}: not the zombie's owner.", call,
                                    gameObject()->name(), info.senderActor);
    return false;
}

// The flag is set only once a view is found, so a call made without one can be repeated, while a
// second registration is prevented.
void kx_ZombieAIAgent::RegisterCalls() {
    if (callsRegistered_) return;
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    callsRegistered_ = true;
    // The sender is checked first, then the argument count and types: the results of Get are
    // dereferenced without a test, so they must come after the type checks.
    view->RegisterRpc(this, kAttack, [this](const NetArray& a, const MessageInfo& info) {
        if (!FromOwner(info, kAttack)) return;
        if (a.size() != 1 || !a[0].Is<std::int32_t>()) return DropCall(kAttack, gameObject()->name(), "not one int");
        RpcAttack(*a[0].Get<std::int32_t>());
    });
    view->RegisterRpc(this, kStunned, [this](const NetArray& a, const MessageInfo& info) {
        if (!FromOwner(info, kStunned)) return;
        if (a.size() != 2 || !a[0].Is<float>() || !a[1].Is<std::int32_t>())
            return DropCall(kStunned, gameObject()->name(), "not a float and an int");
        RpcZombieStunned(*a[0].Get<float>(), *a[1].Get<std::int32_t>());
    });
    view->RegisterRpc(this, kAnimationTrigger, [this](const NetArray& a, const MessageInfo& info) {
        if (!FromOwner(info, kAnimationTrigger)) return;
        if (a.size() != 3 || !a[0].Is<std::string>() || !a[1].Is<float>() || !a[2].Is<Vector3>())
            return DropCall(kAnimationTrigger, gameObject()->name(), "not a text, a float and a vector");
        RpcPlayAnimationTrigger(*a[0].Get<std::string>(), *a[1].Get<float>(), *a[2].Get<Vector3>());
    });
    view->RegisterRpc(this, kDoDamage, [this](const NetArray& a, const MessageInfo& info) {
        const bool typed = a.size() == 6 && a[0].Is<std::int32_t>() && a[1].Is<std::string>() && a[2].Is<Vector3>() &&
                           a[3].Is<std::int32_t>() && a[4].Is<bool>() && a[5].Is<std::int32_t>();
        if (!typed) return DropCall(kDoDamage, gameObject()->name(), "missing or wrongly typed arguments");
        const int damage = *a[0].Get<std::int32_t>();
        // View ids carry their owner in the thousands: 2001 / 1000 is 2, so only actor 2 may send
        // a hit for view 2001. Ids below 1000, among them 0 and negative ones, need the master
        // client.
        const int viewID = *a[3].Get<std::int32_t>();
        // A player's hit comes from the machine that owns the attacking view; a hit without a
        // player's view (an area of the map) from the master client.
        const bool allowed = info.sender && (viewID >= 1000 ? info.sender->actorNumber() == viewID / 1000
                                                            : info.sender->isMasterClient());
        // A negative damage would raise the health, since RpcDoDamage subtracts it.
        if (!allowed || damage < 0) {
            engine::Debug::LogWarningFormat("Refused \"{0}\" on {1} from actor {2} for view {3}.", kDoDamage,
                                            gameObject()->name(), info.senderActor, viewID);
            return;
        }
        RpcDoDamage(damage, *a[1].Get<std::string>(), *a[2].Get<Vector3>(), viewID, *a[4].Get<bool>(),
                    *a[5].Get<std::int32_t>());
    });
    view->RegisterRpc(this, kSyncHealth, [this](const NetArray& a, const MessageInfo& info) {
        if (!info.sender || !info.sender->isMasterClient()) {
            engine::Debug::LogWarningFormat("Refused \"{0}\" on {1} from actor {2}: not the master client.", kSyncHealth,
                                            gameObject()->name(), info.senderActor);
            return;
        }
        if (a.size() != 1 || !a[0].Is<std::int32_t>()) return DropCall(kSyncHealth, gameObject()->name(), "not one int");
        RpcSyncHealth(*a[0].Get<std::int32_t>());
    });
}

// Initialisation ------------------------------------------------------------------------------

void kx_ZombieAIAgent::Start() { Initialize(); }

// Only the owner's agent may steer; an enabled agent on a copy would compete with the streamed
// position. A dead zombie's agent stays off even if the master changes before it is destroyed.
void kx_ZombieAIAgent::SetNavigationForOwner() {
    if (engine::NavMeshAgent* agent = nma_.get()) agent->SetEnabled(isMine() && !isDead);
}

void kx_ZombieAIAgent::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    const auto s = Settings();
    if (engine::NavMeshAgent* agent = nma_.get()) {
        // FaceTowards turns the body, so the agent must not rotate it as well.
        agent->SetUpdateRotation(false);
        agent->SetRadius(s->navMeshRadius);
        agent->SetSpeed(s->navMeshSpeed);
        SetNavigationForOwner();
    }
    // A newcomer's copy may have its health from the master already.
    if (!healthSynced_) health = s->health;
    if (!zws) zws = kx_ZombieWaveSurvival::Instance();
    if (GetGameMode() == GameMode::ZM && zws) {
        // With a base health of 100 and 50 wave points the zombie starts at 150. A synced health
        // is the master's current value and must not get the points on top.
        if (!healthSynced_) health += zws->GetHealthPoints();
        additionalDamagePoints_ = zws->GetDamagePoint();
    }
    if (kx_ZombieAIModel* model = aiModel_.get()) {
        model->Initialize(this);
        if (kx_ZombieAudioManager* audio = model->audioManager()) audio->PlaySpawnSound();
    }
    if (zws) {
        // The record lists this zombie in the same form as a player, marked as not real; Die finds
        // it again by its view and removes it.
        auto record = std::make_shared<VantorPlayer>();
        record->Name = gameObject()->name();
        record->Actor = transform();
        record->AimPosition = transform();
        record->SetActorView(networkView());
        record->isRealPlayer = false;
        record->isAlive = true;
        zws->zombiesInMap.push_back(record);
    }
}

// Frame ----------------------------------------------------------------------------------------

void kx_ZombieAIAgent::OnUpdate() {
    if (isDead) return;
    const float dt = engine::Time::deltaTime();
    if (isMine())
        OwnerUpdate(dt, engine::Time::time());
    else
        CopyUpdate(dt);
    if (kx_ZombieAIModel* model = aiModel_.get()) {
        if (kx_ZombieAIAnimations* anim = model->aiAnim()) anim->UpdateMovement(*Settings(), localVelocity, rootMotionMove);
        if (isMine())
            if (kx_ZombieAudioManager* audio = model->audioManager()) audio->PlayRandomSound();
    }
}

void kx_ZombieAIAgent::FaceTowards(const Vector3& direction, float t) {
    // Only the horizontal part counts, so the zombie stays upright; a direction that is almost
    // zero gives no heading and leaves the rotation alone.
    Vector3 flat(direction.x, 0, direction.z);
    if (flat.sqrMagnitude() < 1e-8f) return;
    transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(flat), t));
}

bool kx_ZombieAIAgent::InReach(float d, bool damageable) const {
    const float reach = Settings()->attackDistance;
    return damageable ? d < reach : d <= reach;
}

void kx_ZombieAIAgent::OwnerUpdate(float dt, float now) {
    const auto s = Settings();
    engine::NavMeshAgent* agent = nma_.get();
    const bool moving = agent && agent->isActiveAndEnabled();
    // While animating, the zombie neither chases nor attacks and only turns to the trigger's
    // direction. While frozen it may still set a path, but its speed is 0.
    const bool animating = now < animationTriggerInProgressUntil;
    const bool frozen = now < movementFrozenUntil;
    const bool rootMotion = UsesRootMotion();
    if (moving) {
        if (animating) {
            agent->SetRadius(0);
            agent->SetSpeed(0);
        } else {
            // The radius grows back gradually after an animation: at a dt of 0.02 each frame
            // closes 6 percent of the gap to navMeshRadius.
            const float blend = Clamp01(dt * 3);
            agent->SetRadius(agent->radius() + (s->navMeshRadius - agent->radius()) * blend);
            // With root motion the animation is what walks the body, so the agent gets a speed of
            // only 0.01.
            agent->SetSpeed(frozen ? 0 : (rootMotion ? 0.01f : s->navMeshSpeed));
        }
    }
    const Vector3 here = transform()->position();
    const auto chase = [&](const Vector3& target) {
        // A new path is requested only when there is none or the target has moved more than 0.5
        // from the last destination, which saves a path search in each frame.
        if (moving && (!agent->hasPath() || Vector3::Distance(agent->destination(), target) > 0.5f))
            agent->SetDestination(target);
    };
    // A damageable in the way comes before the player; when it is no longer alive the reference is
    // cleared and the next frame returns to playerToAttack.
    IZombieDamageable* damageable = ActiveDamageable();
    if (animating) {
        FaceTowards(animationTriggerLookDirection, dt * 5);
    } else if (damageable) {
        const Vector3 spot = damageable->GetAttackPosition();
        const float d = Vector3::Distance(here, spot);
        if (d > s->attackDistance) chase(spot);
        if (frozen) {
            if (moving) agent->SetSpeed(0);
        } else if (moving) {
            agent->SetUpdateRotation(false);
            if (agent->hasPath()) FaceTowards(agent->steeringTarget() - here, dt * 5);
        }
        if (d < s->attackDistance && moving) agent->SetSpeed(0);
        if (now >= nextAttackPossibleAt && InReach(d, true)) DoAttack();
        if (!damageable->IsAlive()) activeDamageable = nullptr;
    } else if (engine::Transform* target = playerToAttack.get()) {
        const Vector3 there = target->position();
        const float d = Vector3::Distance(here, there);
        if (d > s->attackDistance) chase(there);
        if (frozen) {
            if (moving) agent->SetSpeed(0);
        } else {
            if (moving) agent->SetUpdateRotation(false);
            // Close to the player the zombie turns to face it; further off it looks along its
            // path, which may bend around obstacles.
            if (d < s->attackRotateToDistance)
                FaceTowards(there - here, dt * s->attackRotateSpeed);
            else if (moving && agent->hasPath())
                FaceTowards(agent->steeringTarget() - here, dt * 5);
        }
        if (now >= nextAttackPossibleAt && InReach(d, false)) DoAttack();
    } else {
        // Without a target the zombie's walk values are cleared, and in zombie mode it draws a
        // player at random. It keeps that player until the reference is empty again.
        ResetMove();
        if (GetGameMode() == GameMode::ZM && zws) {
            std::vector<engine::Ref<engine::Transform>> live;
            for (const auto& actor : zws->AllPlayers())
                if (actor) live.push_back(actor);
            if (!live.empty())
                playerToAttack = live[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(live.size())))];
        }
    }
    // Chooses what drives the walk animation: nothing while frozen, the agent's desired velocity
    // if the settings ask for it, a moving flag with root motion, and otherwise the agent's real
    // velocity. OnSerializeView streams the same values to the copies.
    if (frozen) {
        ResetMove();
    } else if (moving && s->setDesiredVelocity) {
        localVelocity = transform()->InverseTransformDirection(agent->desiredVelocity());
    } else if (moving && rootMotion) {
        rootMotionMove = agent->remainingDistance() > (damageable ? s->attackDistance : 0.3f);
    } else if (moving) {
        localVelocity = transform()->InverseTransformDirection(agent->velocity());
    }
    velocityMagnitude = moving ? agent->velocity().magnitude() : 0;
}

void kx_ZombieAIAgent::CopyUpdate(float dt) {
    if (engine::NavMeshAgent* agent = nma_.get(); agent && agent->isActiveAndEnabled()) agent->SetSpeed(0);
    if (IZombieDamageable* damageable = ActiveDamageable(); damageable && !damageable->IsAlive())
        activeDamageable = nullptr;
    const Vector3 here = transform()->position();
    // Each frame covers a share of the remaining gap: at 60 frames per second dt * 15 is 0.25. The
    // clamp keeps a frame longer than 1/15 second from overshooting.
    transform()->SetPosition(here + (syncPos - here) * Clamp01(dt * 15));
    transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), syncRot, dt * 15));
}

bool kx_ZombieAIAgent::UsesRootMotion() const {
    kx_ZombieAIModel* model = aiModel_.get();
    kx_ZombieAIAnimations* anim = model ? model->aiAnim() : nullptr;
    return anim && anim->useRootMotion;
}

void kx_ZombieAIAgent::ResetMove() {
    rootMotionMove = false;
    localVelocity = Vector3{};
    velocityMagnitude = 0;
}

void kx_ZombieAIAgent::PlayFootstep() {
    if (kx_Footstep* player = footstep.get()) player->DetectAndPlaySurface();
}

// Contacts --------------------------------------------------------------------------------------

void kx_ZombieAIAgent::OnTriggerEnter(engine::Collider& other) {
    if (isDead) return;
    // Noted on each machine, not just the owner's, so a machine that becomes the owner already
    // knows what stands in the way. A damageable that is not alive is ignored.
    if (auto* damageable = other.GetComponentInParent<IZombieDamageable>(); damageable && damageable->IsAlive())
        activeDamageable = dynamic_cast<engine::Component*>(damageable);
    // Only the owner sends the trigger, or each machine would start the animation for all; a
    // trigger met during a running one is skipped.
    if (!isMine() || engine::Time::time() <= animationTriggerInProgressUntil) return;
    if (auto* trigger = other.GetComponent<kx_ZombieAnimationTrigger>()) {
        const Vector3 look = trigger->transform()->TransformDirection(trigger->lookDirection);
        if (engine::net::NetworkView* view = networkView())
            view->RPC(kAnimationTrigger, engine::net::RpcTarget::All, trigger->animationToTrigger,
                      trigger->animationLength, look);
    }
}

void kx_ZombieAIAgent::RpcPlayAnimationTrigger(const std::string& name, float length, const Vector3& dir) {
    kx_ZombieAIModel* model = aiModel_.get();
    if (!model) return;
    if (kx_ZombieAIAnimations* anim = model->aiAnim()) {
        anim->SetTrigger(name);
        anim->AbortAttack();
    }
    // Each machine counts the length from its own arrival time, and a negative length counts as 0.
    animationTriggerInProgressUntil = engine::Time::time() + std::max(0.0f, length);
    animationTriggerLookDirection = dir;
}

// Attacks -----------------------------------------------------------------------------------------

int kx_ZombieAIAgent::PickAttack() const {
    const auto& attacks = Settings()->attackSettings;
    if (attacks.empty()) return -1;
    return engine::Random::Range(0, static_cast<int>(attacks.size()));
}

void kx_ZombieAIAgent::DoAttack() {
    const int a = PickAttack();
    if (a < 0) return;
    const ZombieAttackSettings& attack = Settings()->attackSettings[static_cast<std::size_t>(a)];
    const float now = engine::Time::time();
    // With an attack time of 1.5 at time 10, a freezing attack holds the zombie until 11.5 and the
    // next attack may start at 11.6, so consecutive attacks do not overlap.
    if (attack.freezesZombieForAttackDuration) movementFrozenUntil = now + attack.time;
    nextAttackPossibleAt = now + attack.time + 0.1f;
    if (engine::net::NetworkView* view = networkView())
        view->RPC(kAttack, engine::net::RpcTarget::All, static_cast<std::int32_t>(a));
    if (kx_ZombieAIModel* model = aiModel_.get())
        if (kx_ZombieAudioManager* audio = model->audioManager()) audio->PlayAttackSound();
}

void kx_ZombieAIAgent::RpcAttack(int attack) {
    const auto& attacks = Settings()->attackSettings;
    // The index comes over the network and is used on this machine's own settings, so it is
    // checked before any use.
    if (attack < 0 || static_cast<std::size_t>(attack) >= attacks.size()) {
        engine::Debug::LogWarningFormat("Ignored \"{0}\" on {1}: attack {2} does not exist.", kAttack,
                                        gameObject()->name(), attack);
        return;
    }
    // The stopped routine can no longer turn off its own trigger, so all attack triggers are
    // turned off here before a new attack.
    if (attacking_) {
        StopCoroutine(attackRoutineCur);
        if (kx_ZombieAIModel* model = aiModel_.get())
            for (int i = 0; i < static_cast<int>(attacks.size()); ++i) model->EnableAttackTrigger(false, i);
    }
    attacking_ = false;
    if (!aiModel_ || isDead) return;
    attacking_ = true;
    attackRoutineCur = StartCoroutine(AttackRoutine(engine::Ref<kx_ZombieAIAgent>(this), attack));
}

// Takes a Ref instead of using this, because the zombie may be destroyed during the wait; the test
// after it then ends the routine. The settings are copied, so they stay valid across the wait.
engine::Routine kx_ZombieAIAgent::AttackRoutine(engine::Ref<kx_ZombieAIAgent> self, int attack) {
    const ZombieAttackSettings settings = self->Settings()->attackSettings[static_cast<std::size_t>(attack)];
    if (kx_ZombieAIModel* model = self->aiModel_.get()) {
        model->EnableAttackTrigger(true, attack);
        if (kx_ZombieAIAnimations* anim = model->aiAnim()) anim->SetTrigger(settings.triggerName);
    }
    co_await engine::WaitForSeconds(settings.time);
    if (!self) co_return;
    if (kx_ZombieAIModel* model = self->aiModel_.get()) model->EnableAttackTrigger(false, attack);
    self->attacking_ = false;
}

// Damage ----------------------------------------------------------------------------------------

void kx_ZombieAIAgent::DoDamage(DamageData& damageData) {
    if (isDead) return;
    const kx_GameData* data = kx_GameData::Instance();
    std::string weaponName = data ? data->GetWeapon(damageData.GunID).Name : std::string();
    // Negative ids name custom icons: -1 gives index 0 and -3 gives index 2. Without a feed or an
    // icon the name found above stays.
    if (damageData.GunID < 0)
        if (const kx_KillFeedBase* feed = kx_KillFeedBase::Instance())
            if (const auto* icon = feed->GetCustomIconByIndex(std::abs(damageData.GunID + 1)))
                weaponName = kCustomPrefix + icon->Name;
    // No health is taken here: the sender's own copy loses it in RpcDoDamage like the others, so
    // the hit isn't counted twice.
    if (engine::net::NetworkView* view = networkView())
        view->RPC(kDoDamage, engine::net::RpcTarget::All, static_cast<std::int32_t>(damageData.Damage), weaponName,
                  damageData.Direction, static_cast<std::int32_t>(damageData.ActorViewID), damageData.isHeadShot,
                  static_cast<std::int32_t>(0));
}

void kx_ZombieAIAgent::TakeRepetingDamage(DamageData& record) { DoDamage(record); }

void kx_ZombieAIAgent::RpcDoDamage(int damage, const std::string& weaponName, const Vector3& from, int viewID,
                                   bool headShot, int hitBox) {
    // Hits that arrive after death are dropped, so one death is not credited again.
    if (isDead) return;
    health -= damage;
    // True only on the machine whose player hit, so the crosshair reacts there alone.
    if (viewID == kx_Vantor::LocalPlayer::ViewID()) {
        if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->OnHit();
        ReportLocalHit(damage);
    }
    if (health <= 0) {
        Die(viewID, headShot, weaponName, from);
        return;
    }
    if (kx_ZombieAIModel* model = aiModel_.get())
        if (kx_ZombieAudioManager* audio = model->audioManager()) audio->PlayDamagedSound();
    // Only the owner draws the stun, so one random result holds for all machines.
    if (isMine()) StunZombie(from, hitBox);
}

bool kx_ZombieAIAgent::ApplyStun(int r) {
    const auto s = Settings();
    if (!s->Stuns(r)) return false;
    const float now = engine::Time::time();
    // At time 20 with a stunDuration of 1 the zombie is frozen until 21 and may attack from 21.1;
    // this overwrites the times set by DoAttack.
    movementFrozenUntil = now + s->stunDuration;
    nextAttackPossibleAt = now + s->stunDuration + 0.1f;
    return true;
}

void kx_ZombieAIAgent::StunZombie(const Vector3& from, int hitBoxID) {
    if (!ApplyStun(engine::Random::Range(0, 100))) return;
    if (engine::net::NetworkView* view = networkView())
        view->RPC(kStunned, engine::net::RpcTarget::All, GetDirectionAngle(from), static_cast<std::int32_t>(hitBoxID));
}

void kx_ZombieAIAgent::RpcZombieStunned(float direction, int hitboxID) {
    if (kx_ZombieAIModel* model = aiModel_.get())
        if (kx_ZombieAIAnimations* anim = model->aiAnim()) anim->Hit(direction, hitboxID);
}

// For a zombie facing +z, a point straight ahead has dot 1 and gives 0, a point at +x has dot 0
// and gives -90, and one behind has dot -1 and gives 180. Between these the result follows the
// cosine, not the angle: 45 degrees towards +x gives about -26. A point at the zombie's own
// position gives 90.
float kx_ZombieAIAgent::GetDirectionAngle(const Vector3& from) {
    Vector3 v = from - transform()->position();
    v.y = 0;
    rhs = v.magnitude() <= 0.00001f ? Vector3{} : v.normalized();
    const Vector3 f = transform()->forward();
    const float dot = f.x * rhs.x + f.y * rhs.y + f.z * rhs.z;
    return (1 - dot) * (f.z * rhs.x - f.x * rhs.z > 0 ? -90.0f : 90.0f);
}

// Death -----------------------------------------------------------------------------------------

void kx_ZombieAIAgent::Die(int viewID, bool ishead, const std::string& weaponName, const Vector3& direction) {
    if (isDead) return;
    isDead = true;
    if (engine::NavMeshAgent* agent = nma_.get()) agent->SetEnabled(false);
    if (engine::Collider* collider = agentCollider.get()) collider->SetEnabled(false);
    if (kx_ZombieAIModel* model = aiModel_.get()) model->OnDeath(ishead, GetDirectionAngle(direction));
    if (zws) {
        auto& list = zws->zombiesInMap;
        // The record is marked dead before it leaves the list, because other holders of the shared
        // pointer may still read it.
        for (const VantorPlayerPtr& record : list)
            if (record && record->ActorView() == networkView()) record->isAlive = false;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const VantorPlayerPtr& r) { return !r || r->ActorView() == networkView(); }),
                   list.end());
    }
    // Runs only on the killer's machine, so the kill and its score are posted once.
    if (viewID == kx_Vantor::LocalPlayer::ViewID()) {
        const auto local = kx_RoomNetwork::LocalPlayer();
        kx_Extensions::PostKill(local, 1);
        const kx_GameData* data = kx_GameData::Instance();
        // With 100 per kill and 50 per headshot, a headshot kill posts 150; without game data the
        // score is 0.
        int score = data ? data->ScoreReward.ScorePerKill : 0;
        if (ishead) {
            if (kx_GameManager* gm = kx_GameManager::Instance()) ++gm->Headshots;
            if (data) score += data->ScoreReward.ScorePerHeadShot;
        }
        kx_Extensions::PostScore(local, score);
        KillInfo kill;
        kill.Killer = kx_RoomNetwork::NickName();
        kill.Killed = kKilledName;
        kill.KillMethod = weaponName;
        kill.byHeadShot = ishead;
        kill.isZombie = true;
        kx_EventHandler::DispatchLocalKillEvent(kill);
    }
    // The wave's count and the reward must happen once per death, so only the master client does
    // them.
    if (kx_RoomNetwork::IsMasterClient()) {
        if (GetGameMode() == GameMode::ZM && zws) zws->OnZombieDeath();
        if (kx_ZMRewardSpawner* rewards = kx_ZMRewardSpawner::Instance()) {
            // A standard exception from the spawner is logged and goes no further, or the
            // destruction scheduled below would be skipped.
            try {
                rewards->SpawnObject(Settings()->zombieType, transform()->position(), transform()->rotation());
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("Reward error: ") + e.what());
            }
        }
    }
    engine::Ref<kx_ZombieAIAgent> self(this);
    // Each machine schedules this, but DestroyEntity acts only on the owner's, where the network
    // destroy is issued. The Ref covers a zombie that is gone before the delay ends.
    kx_Extensions::InvokeAfter(this, kDestroyDelay, [self] {
        if (self) self->DestroyEntity();
    });
}

void kx_ZombieAIAgent::RpcSyncHealth(int value) {
    health = value;
    // Initialize reads this flag, so a value that arrives before Start is not overwritten by the
    // health from the settings.
    healthSynced_ = true;
}

void kx_ZombieAIAgent::DestroyEntity() {
    if (isMine()) engine::net::Network().Destroy(gameObject());
}

// Stream ----------------------------------------------------------------------------------------

void kx_ZombieAIAgent::OnSerializeView(engine::net::NetStream& stream, const MessageInfo&) {
    // Writer and reader must agree on the order: position, rotation, local velocity, speed, root
    // motion flag. A change on one side alone makes the type check fail or puts values in the
    // wrong fields.
    if (stream.IsWriting()) {
        stream.SendNext(NetValue(transform()->position()));
        stream.SendNext(NetValue(transform()->rotation()));
        stream.SendNext(NetValue(localVelocity));
        stream.SendNext(NetValue(velocityMagnitude));
        stream.SendNext(NetValue(rootMotionMove));
        return;
    }
    const NetValue pos = stream.ReceiveNext(), rot = stream.ReceiveNext(), vel = stream.ReceiveNext(),
                   mag = stream.ReceiveNext(), move = stream.ReceiveNext();
    // All five values are checked before the first is stored, so a malformed packet changes
    // nothing.
    if (!pos.Is<Vector3>() || !rot.Is<Quaternion>() || !vel.Is<Vector3>() || !mag.Is<float>() || !move.Is<bool>()) {
        engine::Debug::LogWarning("Zombie stream dropped on " + gameObject()->name() + ": wrong values.");
        return;
    }
    syncPos = *pos.Get<Vector3>();
    syncRot = *rot.Get<Quaternion>();
    // A copy more than 5 units away jumps to the streamed position; smaller gaps are left to the
    // smoothing in CopyUpdate.
    if (Vector3::Distance(transform()->position(), syncPos) > kSnapDistance) transform()->SetPosition(syncPos);
    localVelocity = *vel.Get<Vector3>();
    velocityMagnitude = *mag.Get<float>();
    rootMotionMove = *move.Get<bool>();
}

}  // namespace Vantor
