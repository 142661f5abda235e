/*
 * Keeps one player's health, shield, spawn protection and death in step across the machines in a
 * room. A hit enters through GetDamage, which takes nothing off itself but sends SyncDamage; each
 * receiver checks the call, subtracts the points from its own copy and runs Die at zero. Healing
 * starts at the owner, who works out a new total and sends it, and the copies take it from nobody
 * else. The owner's updates and subscriptions wait for Start, while EnsureHealth gives calls that
 * arrive earlier a starting health to work on.
 */
#include "player/health/kx_PlayerHealthManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/audio/kx_AudioController.h"
#include "foundation/config/ModeRules.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/kx_Guarded.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/text/Format.h"
#include "platform/net/NetworkService.h"
#include "platform/physics/CharacterController.h"
#include "player/animation/kx_PlayerAnimationsBase.h"
#include "player/animation/kx_PlayerRagdollBase.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/health/DamageData.h"
#include "player/health/kx_DamageGuard.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerSettings.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor {

using engine::net::NetArray;
using engine::net::NetValue;
using engine::net::MessageInfo;

namespace {
constexpr const char* kSyncDamage = "SyncDamage";

// False outside a room and when the room carries no such property, so friendly fire has to be
// switched on explicitly.
bool RoomFriendlyFire() {
    if (!kx_RoomNetwork::InRoom()) return false;
    const auto& room = kx_RoomNetwork::CurrentRoom();
    return room && room->customProperties().ValueOr<bool>("rFf", false);
}

MatchState CurrentMatchState() { return kx_EventHandler::askMatchState.Raise(); }

// The one int argument of a call, or nothing (logged) when the call carries anything else.
std::optional<int> OneInt(const NetArray& args, const char* call) {
    if (args.size() == 1 && args[0].Is<std::int32_t>()) return *args[0].Get<std::int32_t>();
    engine::Debug::LogWarning(std::string("Dropped \"") + call + "\": its arguments are not one int.");
    return std::nullopt;
}
}  // namespace

kx_PlayerReferences* kx_PlayerHealthManager::References() {
    if (!playerReferences) playerReferences = GetComponentInParent<kx_PlayerReferences>(true);
    return playerReferences.get();
}

// Actor 0 stands for no sender here, so it is ruled out first; otherwise it would match a view
// whose owner number is also 0.
bool kx_PlayerHealthManager::OwnerSent(const MessageInfo& info) const {
    const engine::net::NetworkView* view = View();
    return view && info.senderActor != 0 && info.senderActor == view->ownerActorNr();
}

void kx_PlayerHealthManager::Awake() {
    kx_PlayerHealthManagerBase::Awake();
    // Invoke, InvokeRepeating and CancelInvoke find these two by their text, so the names must
    // stay equal to the strings used in Start, OnProtectCount and Die.
    RegisterMethod("OnProtectCount", [this] { OnProtectCount(); });
    RegisterMethod("DestroyEntity", [this] { DestroyEntity(); });
    if (const kx_GameData* data = kx_GameData::Instance()) {
        m_HealthRegeneration = data->HealthRegeneration;
        // Every copy starts with the full protection time, but only the owner's copy counts it
        // down; the others stay protected until ProtectionTimeCountDown arrives.
        protecTime = data->SpawnProtectedTime;
        showIndicator = data->showDamageIndicator;
    }
    RegisterCalls();
}

void kx_PlayerHealthManager::RegisterCalls() {
    engine::net::NetworkView* view = View();
    // Without a view nothing is marked as registered, so a later call can still do it; once done,
    // the flag keeps the handlers from being added twice.
    if (!view || m_registered) return;
    m_registered = true;
    // The guard lets badly formed calls through with true and leaves them to the type check that
    // follows, so that check must stay between the guard and the first read of an argument.
    view->RegisterRpc(this, kSyncDamage, [this](const NetArray& a, const MessageInfo& info) {
        if (!kx_DamageGuard::AcceptSyncDamage(a, info, View(), gameObject()->name())) return;
        // damage, attacker, cause, direction, head shot, gun id, sender.
        DamageCause cause = DamageCause::Player;
        // GetEnum fills cause as a side effect, and DamageCauseFromInt then turns away numbers
        // that are no known cause. The seventh argument is counted but not read: the sender is
        // taken from the message info, not from what the call says about itself.
        const bool typed = a.size() == 7 && a[0].Is<std::int32_t>() && a[1].Is<std::string>() &&
                           a[2].GetEnum(kDamageCauseNetTypeId, cause) &&
                           DamageCauseFromInt(static_cast<std::int32_t>(cause)) && a[3].Is<engine::Vector3>() &&
                           a[4].Is<bool>() && a[5].Is<std::int32_t>();
        if (!typed) {
            engine::Debug::LogWarning("Dropped \"SyncDamage\" for " + gameObject()->name() +
                                      ": missing or wrongly typed arguments.");
            return;
        }
        const int damage = *a[0].Get<std::int32_t>();
        const std::string& from = *a[1].Get<std::string>();
        const engine::net::PlayerPtr& sender = info.sender;
        std::string refused;
        if (damage < 0) {
            refused = "negative damage";
        } else if (!sender) {
            refused = "the sender is not in the room";
        } else {
            // A name that belongs to a player in the room may be used only by that player. Any
            // other name, such as a bot's, is accepted only from the body's owner or the master.
            // So if Ann's machine reports a hit by Bob and Bob is in the room, it is refused.
            bool namesPlayer = false;
            for (const auto& p : engine::net::Network().PlayerList())
                if (p && p->nickName() == from) namesPlayer = true;
            if (namesPlayer) {
                if (sender->nickName() != from) refused = "the attacker is not the sender";
            } else if (sender->actorNumber() != View()->ownerActorNr() && !sender->isMasterClient()) {
                refused = "only the owner or the master reports damage not dealt by a player";
            }
        }
        if (!refused.empty()) {
            engine::Debug::LogWarning(engine::Format("Refused \"SyncDamage\" on {0} from actor {1}: {2}.",
                                                     gameObject()->name(), info.senderActor, refused));
            return;
        }
        SyncDamage(damage, from, cause, *a[3].Get<engine::Vector3>(), *a[4].Get<bool>(), *a[5].Get<std::int32_t>(),
                   sender);
    });
    view->RegisterRpc(this, "PickUpHealth", [this](const NetArray& a, const MessageInfo& info) {
        if (!OwnerSent(info)) {
            engine::Debug::LogWarning(engine::Format("Refused \"PickUpHealth\" from actor {0}: not the owner.",
                                                     info.senderActor));
            return;
        }
        if (auto amount = OneInt(a, "PickUpHealth")) PickUpHealth(*amount);
    });
    view->RegisterRpc(this, "PickUpShield", [this](const NetArray& a, const MessageInfo& info) {
        if (!OwnerSent(info)) {
            engine::Debug::LogWarning(engine::Format("Refused \"PickUpShield\" from actor {0}: not the owner.",
                                                     info.senderActor));
            return;
        }
        if (auto amount = OneInt(a, "PickUpShield")) PickUpShield(*amount);
    });
    view->RegisterRpc(this, "RpcSyncHealth", [this](const NetArray& a, const MessageInfo& info) {
        if (!OwnerSent(info)) {
            engine::Debug::LogWarning(engine::Format("Refused \"RpcSyncHealth\" from actor {0}: not the owner.",
                                                     info.senderActor));
            return;
        }
        if (auto amount = OneInt(a, "RpcSyncHealth")) {
            // The starting health is settled first; otherwise a later EnsureHealth, for instance
            // from Start, would overwrite the owner's value with the full one.
            EnsureHealth();
            currentHealth = *amount;
        }
    });
    view->RegisterRpc(this, "ProtectionTimeCountDown", [this](const NetArray&, const MessageInfo& info) {
        if (!OwnerSent(info)) {
            engine::Debug::LogWarning(engine::Format(
                "Refused \"ProtectionTimeCountDown\" from actor {0}: not the owner.", info.senderActor));
            return;
        }
        protecTime = 0;
    });
}

void kx_PlayerHealthManager::Start() {
    // When not connected, m_started stays false, which also keeps OnUpdate and OnEnable idle for
    // this body.
    if (!isConnected()) return;
    m_started = true;
    EnsureHealth();
    if (const engine::net::NetworkView* view = View())
        if (const auto* first = view->instantiationData().At(0)) first->GetEnum(kTeamNetTypeId, thisPlayerTeam);
    if (isMine()) {
        kx_Vantor::LocalPlayer::SetIsAlive(true);
        // The object is renamed before the spawn event is filled below, so the event carries the
        // player's nickname for the local body.
        gameObject()->SetName(kx_RoomNetwork::NickName());
        DrawHUD();
        if (protecTime > 0) InvokeRepeating("OnProtectCount", 1, 1);
        Subscribe();
    } else if (kx_PlayerReferences* hub = References()) {
        if (kx_PlayerSettings* settings = hub->playerSettings.get()) settings->DoRemotePlayerLoop();
    }
    PlayerSpawned spawned;
    spawned.view = View() ? View()->viewId() : 0;
    spawned.name = gameObject()->name();
    spawned.team = thisPlayerTeam;
    spawned.local = isMine();
    spawned.body = gameObject();
    kx_EventHandler::onPlayerSpawned.Raise(spawned);
}

void kx_PlayerHealthManager::OnEnable() {
    kx_PlayerHealthManagerBase::OnEnable();
    // Until Start has run, m_started is false and the subscribing is left to Start; this covers a
    // body that is switched off and on again.
    if (m_started && isMine()) Subscribe();
}

void kx_PlayerHealthManager::OnDisable() {
    Unsubscribe();
    kx_PlayerHealthManagerBase::OnDisable();
}

void kx_PlayerHealthManager::Subscribe() {
    if (const engine::net::NetworkView* view = View()) kx_Vantor::LocalPlayer::SetViewID(view->viewId());
    // A second set of handlers would count each pickup twice, so the flag lets only one set exist
    // at a time. The view id above is set even when the handlers are already in place.
    if (m_subscribed) return;
    m_subscribed = true;
    m_healthPickup = kx_EventHandler::onPickUpHealth.Add(this, [this](int amount) { SetHealth(amount, false); });
    m_armorPickup = kx_EventHandler::onPickUpArmor.Add(this, [this](int amount) { SetArmor(amount, false); });
    m_roundEnd = kx_EventHandler::onRoundEnd.Add(this, [this] { damageEnable = false; });
    engine::net::Network().AddCallbackTarget(this);
    m_roomCallbacks = true;
}

void kx_PlayerHealthManager::Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    kx_EventHandler::onPickUpHealth.Remove(m_healthPickup);
    kx_EventHandler::onPickUpArmor.Remove(m_armorPickup);
    kx_EventHandler::onRoundEnd.Remove(m_roundEnd);
    if (m_roomCallbacks) engine::net::Network().RemoveCallbackTarget(this);
    m_roomCallbacks = false;
}

// Runs once a second on the owner. With a time of 3 it reports 2, 1 and 0, and at 0 it stops
// itself and ends the protection on all copies. That call is buffered like the hits, so a player
// who joins later also drops the protection before replaying the hits that came after it.
void kx_PlayerHealthManager::OnProtectCount() {
    --protecTime;
    if (isMine()) kx_EventHandler::onLocalSpawnProtection.Raise(std::max(protecTime, 0));
    if (protecTime <= 0) {
        CancelInvoke("OnProtectCount");
        if (engine::net::NetworkView* view = View()) view->RPC("ProtectionTimeCountDown", engine::net::RpcTarget::AllBuffered);
    }
}

// ---- damage ------------------------------------------------------------------------------------

void kx_PlayerHealthManager::DoDamage(DamageData& damageData) { GetDamage(damageData); }

// Runs on the machine that noticed the hit and decides only whether to report it. One of three
// things makes it count: this copy takes damage, the attacker is on another team, or the room
// allows friendly fire. A team mate's shot at a copy with damageEnable off and no friendly fire is
// therefore not sent and at most shows a flinch.
void kx_PlayerHealthManager::GetDamage(const DamageData& damageData) {
    const bool fromOtherTeam = damageData.VantorActor && damageData.VantorActor->Team != thisPlayerTeam;
    const bool counts = damageEnable || fromOtherTeam || RoomFriendlyFire();
    // Only hits with an actor are dropped in modes where players cannot hurt each other; hits
    // without one, such as the one Suicide builds, go on.
    if (damageData.VantorActor && !RulesOf(GetGameMode()).playersHurtPlayers) return;
    engine::net::NetworkView* view = View();
    if (counts && protecTime <= 0 && CurrentMatchState() != MatchState::Waiting) {
        if (!view) return;
        GuardedCall("Error in Sync Damage Real Player", [&] {
            // The order and types must match the check in RegisterCalls, or each receiver drops
            // the call. The target includes this machine, so the local copy loses its health
            // through the same handler as the others.
            view->RPC(kSyncDamage, engine::net::RpcTarget::AllBuffered, damageData.Damage, damageData.From,
                      NetValue::FromEnum(damageData.Cause, kDamageCauseNetTypeId), damageData.Direction,
                      damageData.isHeadShot, damageData.GunID,
                      engine::net::PlayerRef{kx_RoomNetwork::LocalPlayer() ? kx_RoomNetwork::LocalPlayer()->actorNumber() : 0});
        });
        return;
    }
    // A hit that was not sent still makes another player's body flinch on this machine.
    if (!isMine())
        if (kx_PlayerReferences* hub = References())
            if (kx_PlayerAnimationsBase* animations = hub->playerAnimations.get()) animations->OnGetHit();
}

void kx_PlayerHealthManager::SyncDamage(int damage, const std::string& from, DamageCause cause,
                                        const engine::Vector3& direction, bool headShot, int gunID,
                                        const engine::net::PlayerPtr& sender) {
    // Checked again on arrival, because a hit may have been sent before this copy died or while it
    // still counts as protected. It also keeps Die from running twice.
    if (isDead || protecTime > 0) return;
    EnsureHealth();
    const bool mine = isMine();
    if (damageEnable && currentHealth >= 0) {
        // This block only shows the hit; the points come off further down. Listeners of the event
        // and the overlay sum therefore still see the health from before the hit.
        PlayerDamaged hit;
        hit.victimView = View() ? View()->viewId() : 0;
        hit.victimName = gameObject()->name();
        hit.victimLocal = mine;
        hit.attackerName = from;
        // Bot hits are sent by the machine that drives the bot, so the sender's name alone would
        // credit that machine's player with them; the cause rules them out.
        hit.byLocalPlayer = !mine && sender && sender->nickName() == kx_RoomNetwork::NickName() && cause != DamageCause::Bot;
        hit.damage = damage;
        hit.cause = cause;
        hit.gunID = gunID;
        hit.headShot = headShot;
        hit.direction = direction;
        hit.victimBody = transform();
        if (mine) {
            // Lower health and bigger hits make the overlay stronger. With a frame of 0.02 s,
            // health 60 of 100 and 30 damage: 0.02 * 3.14 * 40 is about 2.5, plus 30 is 32.5,
            // times 0.2 adds about 6.5, which UpdateDamageOverlay takes about 6.5 seconds to fade.
            damageAlphaValue += (engine::Time::deltaTime() * std::numbers::pi_v<float> *
                                     static_cast<float>(maxHealth - currentHealth) +
                                 static_cast<float>(damage)) *
                                0.2f;
            kx_EventHandler::DoPlayerCameraShake(damageShakerPresent, "damage", 1);
            // Each hit restarts the wait before health grows back.
            TimeToRegenerate = StartRegenerateIn;
        }
        // The damage arrow and the crosshair's hit mark listen.
        kx_EventHandler::onPlayerDamaged.Raise(hit);
        if (mine)
            kx_EventHandler::DispatchLocalPlayerReceiveDamage(damage);
        else if (hit.byLocalPlayer)
            ReportLocalHit(damage);
        PlayHitSound(cause);
    }
    // Every applied hit names its giver, also on a machine that shows no hit effects for this body (a team
    // mate's copy without friendly fire): the master credits a bot's kill from it.
    if (currentHealth >= 0) lastDamageGiverActor = from;
    if (currentHealth > 0) {
        // The shield takes the hit first and only the rest reaches the health. Shield 30 and
        // damage 50 leave the shield at -20, so health 100 becomes 80 and the shield goes back to
        // 0. A shield that ends at exactly 0 costs no health.
        if (ShieldHealth <= 0) {
            currentHealth -= damage;
        } else {
            ShieldHealth -= damage;
            if (ShieldHealth < 0) {
                currentHealth += ShieldHealth;
                ShieldHealth = 0;
            }
        }
        if (mine) {
            DrawHUD();
        } else if (kx_PlayerReferences* hub = References()) {
            if (kx_PlayerAnimationsBase* animations = hub->playerAnimations.get()) animations->OnGetHit();
        }
        if (currentHealth > 0) return;
    }
    // Reached when the hit used up the health or none was left before it; an overshoot below zero
    // is dropped.
    currentHealth = 0;
    if (mine) {
        // The local player is marked as not alive before the death event and Die, so their
        // listeners already find the new state.
        kx_Vantor::LocalPlayer::SetIsAlive(false);
        kx_EventHandler::DispatchPlayerLocalDeathEvent();
    }
    GuardedCall("Player Damage Issue " + (sender ? sender->nickName() : std::string()),
                [&] { Die(lastDamageGiverActor, headShot, cause, gunID, direction, sender); });
}

void kx_PlayerHealthManager::PlayHitSound(DamageCause cause) {
    const auto& clips = (cause == DamageCause::FallDamage || cause == DamageCause::Fire) ? InjuredSounds : HitsSound;
    // An empty list plays nothing, and the random index below needs at least one clip.
    if (clips.empty()) return;
    if (Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance())
        audio->PlayClip(clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

void kx_PlayerHealthManager::Die(const std::string& killer, bool headShot, DamageCause cause, int gunID,
                                 const engine::Vector3& hitPosition, const engine::net::PlayerPtr& sender) {
    // Set before anything else, so hits, pickups and regeneration are ignored from here on, even
    // if a later step does not finish.
    isDead = true;
    transform()->SetParent(nullptr);
    kx_PlayerReferences* hub = References();
    if (hub)
        if (engine::CharacterController* controller = hub->characterController.get()) controller->SetEnabled(false);

    const kx_GameData* data = kx_GameData::Instance();
    // Stays a default entry when there is no catalogue, so the type and name can be read below
    // without a further check.
    kx_GunInfo weapon;
    if (data && !data->AllWeapons.empty()) weapon = data->GetWeapon(gunID);
    const bool explosion = weapon.Type == GunType::Grenade || weapon.Type == GunType::Launcher;
    const bool mine = isMine();

    kx_PlayerRagdollBase* ragdoll = hub ? hub->playerRagdoll.get() : nullptr;
    if (ragdoll) {
        kx_PlayerRagdollBase::RagdollInfo info;
        info.ForcePosition = hitPosition;
        info.IsFromExplosion = explosion;
        info.AutoDestroy = true;
        if (mine) {
            if (engine::CharacterController* controller = hub->characterController.get())
                info.Velocity = controller->velocity();
            // The held gun goes one of two ways: it stays with the ragdoll through this field when
            // guns are not dropped on death, or ThrowCurrent throws it further down when they are.
            if (data && !data->DropGunOnDeath)
                if (kx_PlayerNetwork* sync = hub->playerNetwork.get()) info.RightHandChild = sync->NetGunsRoot();
            ragdoll->SetLocalRagdoll(info);
        } else {
            ragdoll->Ragdolled(info);
        }
    }
    // Only the children are switched off. This object stays active, since OnDisable would
    // unsubscribe it and the owner still has DestroyEntity to run.
    for (int i = 0; i < transform()->childCount(); ++i) transform()->GetChild(i)->gameObject()->SetActive(false);

    PlayerDied death;
    death.victimView = View() ? View()->viewId() : 0;
    death.victim = gameObject()->name();
    death.local = mine;
    death.killer = killer;
    death.killerPlayer = sender;
    // Goes by the name stored with the last hit, which SyncDamage sets just before calling Die;
    // the player's own death never counts as a kill of their own.
    death.byLocalPlayer = !mine && lastDamageGiverActor == kx_RoomNetwork::NickName();
    death.cause = cause;
    death.gunID = gunID;
    // The weapon's name is used only for causes that come from a weapon. A fall is sent with gun
    // id 103, so its cause names the death instead of a catalogue entry.
    death.weaponName = (cause == DamageCause::Player || cause == DamageCause::Bot || cause == DamageCause::Explosion)
                           ? weapon.Name
                           : std::string(DamageCauseName(cause));
    death.headShot = headShot;
    death.explosion = explosion;
    death.victimTeam = thisPlayerTeam;
    death.body = transform();
    if (ragdoll) death.ragdoll = ragdoll->transform();

    if (mine) {
        // A death by a bot adds to the player's deaths only when bots are set to count like real
        // players; without game data it counts as well.
        if (cause != DamageCause::Bot || !data || data->howConsiderBotsEliminations == BotKillConsideration::SameAsRealPlayers)
            kx_Extensions::PostDeaths(kx_RoomNetwork::LocalPlayer(), 1);
        if (ragdoll) ragdoll->gameObject()->SetName("YOU");
        if (data && data->DropGunOnDeath && hub)
            if (kx_GunManager* guns = hub->gunManager.get()) {
                kx_PlayerNetwork* sync = hub->playerNetwork.get();
                engine::Transform* holder = sync ? sync->NetGunsRoot() : nullptr;
                guns->ThrowCurrent(true, (holder ? holder->position() : transform()->position()) + transform()->forward());
            }
        // Only the owner's machine removes the body, shortly after the death event has been
        // raised.
        Invoke("DestroyEntity", 0.3f);
    } else {
        if (death.byLocalPlayer) {
            // The two count flags keep their default of true, so killing a player adds both the
            // kill and the score.
            LocalKillCredit credit;
            credit.victim = credit.lineVictim = death.victim;
            credit.killMethod = death.weaponName;
            credit.gunID = gunID;
            credit.headShot = headShot;
            CreditLocalKill(credit);
        }
        // Death icons mark fallen team mates only, so modes with a single team show none.
        if (data && data->showDeathIcons && !isOneTeamMode() &&
            thisPlayerTeam == kx_Extensions::GetPlayerTeam(kx_RoomNetwork::LocalPlayer()))
            if (kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance())
                pool->Instantiate("deathicon", transform()->position(), transform()->rotation());
        auto record = std::make_shared<VantorPlayer>(View(), true, false);
        kx_EventHandler::DispatchRemotePlayerDeath(record);
    }
    // The kill feed, kill camera, kill-streak counter, modes, bot manager, game manager and HUD hub
    // answer in the order of their keys (kx_ListenerOrder).
    kx_EventHandler::onPlayerDied.Raise(death);
}

// ---- healing, falls, suicide -------------------------------------------------------------------

void kx_PlayerHealthManager::EnsureHealth() {
    // Calls from other machines can arrive before Start, so whichever comes first sets the
    // starting health. Without the flag, Start would undo damage already taken.
    if (m_healthSet) return;
    m_healthSet = true;
    currentHealth = health;
}

// The amount is the new total, not an addition, so a repeated call does no harm. It cannot revive
// a body, and it is cut to maxHealth here because senders may pass more.
void kx_PlayerHealthManager::PickUpHealth(int amount) {
    EnsureHealth();
    if (isDead || currentHealth <= 0) return;
    currentHealth = std::min(amount, maxHealth);
}

void kx_PlayerHealthManager::PickUpShield(int amount) {
    if (isDead) return;
    ShieldHealth = std::min(amount, maxShieldHealth);
}

// Adds to the health or, with replace, sets it. The total is sent uncut: at 90 of 100, a pickup of
// 30 leaves 100 here and sends 120, which PickUpHealth cuts to 100 on the other copies.
void kx_PlayerHealthManager::SetHealth(int amount, bool replace) {
    if (!isMine() || isDead || currentHealth <= 0) return;
    const int next = replace ? amount : currentHealth + amount;
    if (next > maxHealth) {
        currentHealth = maxHealth;
        damageAlphaValue = 1;
    } else {
        currentHealth = next;
    }
    DrawHUD();
    // The owner has already applied the change, so only the others are told; buffering brings it
    // to players who join later.
    if (engine::net::NetworkView* view = View()) view->RPC("PickUpHealth", engine::net::RpcTarget::OthersBuffered, next);
}

void kx_PlayerHealthManager::SetArmor(int amount, bool replace) {
    if (!isMine() || isDead) return;
    const int next = replace ? amount : ShieldHealth + amount;
    // As with health, the limit is applied here and again by PickUpShield, while the sum itself
    // travels uncut.
    ShieldHealth = std::min(next, maxShieldHealth);
    DrawHUD();
    if (engine::net::NetworkView* view = View()) view->RPC("PickUpShield", engine::net::RpcTarget::OthersBuffered, next);
}

// Sends SyncDamage directly instead of going through GetDamage, so the team and friendly fire
// tests play no part. Protection, a seat in a vehicle and a waiting match each prevent fall
// damage.
void kx_PlayerHealthManager::DoFallDamage(int damage) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || !data->allowFallDamage || protecTime > 0) return;
    kx_PlayerReferences* hub = References();
    if (hub)
        if (auto* controller = hub->firstPersonController.get(); controller && controller->State == PlayerState::InVehicle)
            return;
    if (CurrentMatchState() == MatchState::Waiting) return;
    engine::net::NetworkView* view = View();
    if (!view) return;
    // A point 5 units below and 1 behind the body along its own axes, at normal scale.
    const engine::Vector3 direction = transform()->position() - transform()->TransformVector(engine::Vector3{0, 5, 1});
    // The local nickname is given as the attacker, because receivers refuse a player's name that
    // is not the sender's. The gun id is typed explicitly, since they also insist on a 32-bit int.
    view->RPC(kSyncDamage, engine::net::RpcTarget::AllBuffered, damage, kx_RoomNetwork::NickName(),
              NetValue::FromEnum(DamageCause::FallDamage, kDamageCauseNetTypeId), direction, false, std::int32_t{103},
              engine::net::PlayerRef{kx_RoomNetwork::LocalPlayer() ? kx_RoomNetwork::LocalPlayer()->actorNumber() : 0});
}

// True means the request was handed on, not that the player is dead: GetDamage still sends nothing
// while the match is waiting, and the health changes only in SyncDamage.
bool kx_PlayerHealthManager::Suicide() {
    if (!isMine() || isDead || protecTime > 0) return false;
    DamageData record;
    record.Damage = 500;
    record.From = kx_RoomNetwork::NickName();
    record.Direction = transform()->position();
    record.isHeadShot = false;
    record.Cause = DamageCause::Player;
    GetDamage(record);
    return true;
}

void kx_PlayerHealthManager::DoAdrenalineShot(float clipDuration) {
    if (currentHealth >= maxHealth) return;
    // The body and the wait are passed as parameters, not captured: parameters live on in the
    // coroutine, while a capture would vanish with the lambda when this method returns.
    auto heal = [](kx_PlayerHealthManager* self, float wait) -> engine::Routine {
        co_await engine::WaitForSeconds(wait);
        const kx_GameData* data = kx_GameData::Instance();
        // May exceed maxHealth for the moment; PickUpHealth cuts it when the call below arrives,
        // which goes to this machine too.
        self->currentHealth += data ? data->adrenalineShotHealth : 0;
        if (engine::net::NetworkView* view = self->View())
            view->RPC("PickUpHealth", engine::net::RpcTarget::All, self->currentHealth);
        kx_EventHandler::onLocalAdrenalineShot.Raise();
        self->DrawHUD();
    };
    StartCoroutine(heal(this, clipDuration), "AdrenalineShot");
}

void kx_PlayerHealthManager::TakeRepetingDamage(DamageData& record) { GetDamage(record); }

void kx_PlayerHealthManager::DestroyEntity() { kx_RoomNetwork::Destroy(gameObject()); }

void kx_PlayerHealthManager::OnPlayerEnteredRoom(const engine::net::PlayerPtr& player) {
    if (!isMine() || !player) return;
    // Regeneration is sent without buffering, so a newcomer has missed it; this gives that one
    // player the owner's current value.
    if (engine::net::NetworkView* view = View()) view->RPC("RpcSyncHealth", player, currentHealth);
}

// ---- per frame ---------------------------------------------------------------------------------

void kx_PlayerHealthManager::OnUpdate() {
    if (!m_started || !isMine()) return;
    // Health grows only up to RegenerateUpTo, and not from zero. While the wait runs, the
    // unchanged value is still sent at each interval, which keeps the copies in line.
    if (m_HealthRegeneration && currentHealth > 0 && currentHealth < RegenerateUpTo && !isDead) {
        int toSend = currentHealth;
        if (TimeToRegenerate > 0)
            TimeToRegenerate -= engine::Time::deltaTime() * 1.15f;
        else
            toSend = currentHealth + 1;
        const float now = engine::Time::time();
        // Each send after the wait carries one point more, so RegenerationSpeed is in points per
        // second: at 5, a call goes out at most every 0.2 s. Testing for more than zero first also
        // avoids a division by zero. The health itself rises only when PickUpHealth handles the
        // call.
        if (RegenerationSpeed > 0 && now - nextHealthSend >= 1.0f / RegenerationSpeed) {
            nextHealthSend = now;
            if (engine::net::NetworkView* view = View()) view->RPC("PickUpHealth", engine::net::RpcTarget::All, toSend);
        }
        DrawHUD();
    }
    UpdateDamageOverlay();
}

void kx_PlayerHealthManager::DrawHUD() {
    if (!isMine()) return;
    // Negative health counts as empty and a maxHealth of 0 gives 0 instead of a division by zero;
    // 75 of 100 picks the colour at 0.75.
    const float f = maxHealth > 0 ? static_cast<float>(std::max(currentHealth, 0)) / static_cast<float>(maxHealth) : 0;
    CurColor = HealthColorGradient.Evaluate(f);
    kx_EventHandler::onLocalPlayerHealthChanged.Raise(currentHealth, maxHealth, ShieldHealth, maxShieldHealth, CurColor);
}

void kx_PlayerHealthManager::UpdateDamageOverlay() {
    // Raised each frame, also at zero, so listeners learn that the fade has ended. The last step
    // may take the value slightly below zero, which is why it is cut here.
    kx_EventHandler::onLocalDamageOverlay.Raise(std::max(damageAlphaValue, 0.0f));
    if (damageAlphaValue > 0) damageAlphaValue -= engine::Time::deltaTime();
}

}  // namespace Vantor
