#include "player/health/kx_PlayerHealthManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/audio/kx_AudioController.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/kx_DamageIndicatorBase.h"
#include "match/hud/kx_KillCamBase.h"
#include "match/hud/kx_PlayerUIBank.h"
#include "match/hud/kx_UIReferences.h"
#include "modes/bots/kx_AIMananger.h"
#include "modes/gunrace/kx_GunRace.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "modes/zombies/kx_ZombieWaveSurvival.h"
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
#include "player/health/LocalKillCredit.h"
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

bool RoomFriendlyFire() {
    if (!kx_RoomNetwork::InRoom()) return false;
    const auto& room = kx_RoomNetwork::CurrentRoom();
    return room && room->customProperties().ValueOr<bool>("rFf", false);
}

MatchState CurrentMatchState() {
    kx_GameManager* gm = kx_GameManager::Instance();
    return gm ? gm->GameMatchState : MatchState::Starting;
}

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

bool kx_PlayerHealthManager::OwnerSent(const MessageInfo& info) const {
    const engine::net::NetworkView* view = View();
    return view && info.senderActor != 0 && info.senderActor == view->ownerActorNr();
}

void kx_PlayerHealthManager::Awake() {
    kx_PlayerHealthManagerBase::Awake();
    RegisterMethod("OnProtectCount", [this] { OnProtectCount(); });
    RegisterMethod("MakeDamageRepeting", [this] { MakeDamageRepeting(); });
    RegisterMethod("DestroyEntity", [this] { DestroyEntity(); });
    if (const kx_GameData* data = kx_GameData::Instance()) {
        m_HealthRegeneration = data->HealthRegeneration;
        protecTime = data->SpawnProtectedTime;
        showIndicator = data->showDamageIndicator;
    }
    RegisterCalls();
}

void kx_PlayerHealthManager::RegisterCalls() {
    engine::net::NetworkView* view = View();
    if (!view || m_registered) return;
    m_registered = true;
    view->RegisterRpc(this, kSyncDamage, [this](const NetArray& a, const MessageInfo& info) {
        if (!kx_DamageGuard::AcceptSyncDamage(a, info, View(), gameObject()->name())) return;
        // damage, attacker, cause, direction, head shot, gun id, sender.
        DamageCause cause = DamageCause::Player;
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
    if (!isConnected()) return;
    m_started = true;
    EnsureHealth();
    if (const engine::net::NetworkView* view = View())
        if (const auto* first = view->instantiationData().At(0)) first->GetEnum(kTeamNetTypeId, thisPlayerTeam);
    if (isMine()) {
        kx_Vantor::LocalPlayer::SetIsAlive(true);
        gameObject()->SetName(kx_RoomNetwork::NickName());
        DrawHUD();
        if (protecTime > 0) InvokeRepeating("OnProtectCount", 1, 1);
        Subscribe();
    } else if (kx_PlayerReferences* hub = References()) {
        if (kx_PlayerSettings* settings = hub->playerSettings.get()) settings->DoRemotePlayerLoop();
    }
}

void kx_PlayerHealthManager::OnEnable() {
    kx_PlayerHealthManagerBase::OnEnable();
    if (m_started && isMine()) Subscribe();
}

void kx_PlayerHealthManager::OnDisable() {
    Unsubscribe();
    kx_PlayerHealthManagerBase::OnDisable();
}

void kx_PlayerHealthManager::Subscribe() {
    if (const engine::net::NetworkView* view = View()) kx_GameManager::LocalPlayerViewID = view->viewId();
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

void kx_PlayerHealthManager::OnProtectCount() {
    --protecTime;
    if (isMine())
        if (kx_UIReferences* hud = kx_UIReferences::Instance()) hud->OnSpawnCount(std::max(protecTime, 0));
    if (protecTime <= 0) {
        CancelInvoke("OnProtectCount");
        if (engine::net::NetworkView* view = View()) view->RPC("ProtectionTimeCountDown", engine::net::RpcTarget::AllBuffered);
    }
}

// ---- damage ------------------------------------------------------------------------------------

void kx_PlayerHealthManager::DoDamage(DamageData& damageData) { GetDamage(damageData); }

void kx_PlayerHealthManager::GetDamage(const DamageData& damageData) {
    const bool fromOtherTeam = damageData.VantorActor && damageData.VantorActor->Team != thisPlayerTeam;
    const bool counts = damageEnable || fromOtherTeam || RoomFriendlyFire();
    if (damageData.VantorActor && GetGameMode() == GameMode::ZM) return;
    engine::net::NetworkView* view = View();
    if (counts && protecTime <= 0 && CurrentMatchState() != MatchState::Waiting) {
        if (!view) return;
        try {
            view->RPC(kSyncDamage, engine::net::RpcTarget::AllBuffered, damageData.Damage, damageData.From,
                      NetValue::FromEnum(damageData.Cause, kDamageCauseNetTypeId), damageData.Direction,
                      damageData.isHeadShot, damageData.GunID,
                      engine::net::PlayerRef{kx_RoomNetwork::LocalPlayer() ? kx_RoomNetwork::LocalPlayer()->actorNumber() : 0});
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Error in Sync Damage Real Player: ") + e.what());
        }
        return;
    }
    if (!isMine())
        if (kx_PlayerReferences* hub = References())
            if (kx_PlayerAnimationsBase* animations = hub->playerAnimations.get()) animations->OnGetHit();
}

void kx_PlayerHealthManager::SyncDamage(int damage, const std::string& from, DamageCause cause,
                                        const engine::Vector3& direction, bool headShot, int gunID,
                                        const engine::net::PlayerPtr& sender) {
    if (isDead || protecTime > 0) return;
    EnsureHealth();
    const bool mine = isMine();
    if (damageEnable && currentHealth >= 0) {
        if (mine) {
            damageAlphaValue += (engine::Time::deltaTime() * std::numbers::pi_v<float> *
                                     static_cast<float>(maxHealth - currentHealth) +
                                 static_cast<float>(damage)) *
                                0.2f;
            kx_EventHandler::DoPlayerCameraShake(damageShakerPresent, "damage", 1);
            if (showIndicator)
                if (kx_DamageIndicatorBase* indicator = kx_DamageIndicatorBase::Instance()) indicator->SetHit(direction);
            TimeToRegenerate = StartRegenerateIn;
            kx_EventHandler::DispatchLocalPlayerReceiveDamage(damage);
        } else if (sender && sender->nickName() == kx_RoomNetwork::NickName() && cause != DamageCause::Bot) {
            if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->OnHit();
            if (Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance()) audio->PlayClip("body-hit");
            VantorHitData hit;
            hit.HitName = gameObject()->name();
            hit.Damage = damage;
            hit.HitPosition = transform()->position();
            hit.HitTransform = transform();
            kx_EventHandler::DispatchLocalPlayerHitEnemy(hit);
        }
        PlayHitSound(cause);
    }
    // Every applied hit names its giver, also on a machine that shows no hit effects for this body (a team
    // mate's copy without friendly fire): the master credits a bot's kill from it.
    if (currentHealth >= 0) lastDamageGiverActor = from;
    if (currentHealth > 0) {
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
    currentHealth = 0;
    if (mine) {
        kx_Vantor::LocalPlayer::SetIsAlive(false);
        kx_EventHandler::DispatchPlayerLocalDeathEvent();
    }
    try {
        Die(lastDamageGiverActor, headShot, cause, gunID, direction, sender);
    } catch (const std::exception& e) {
        engine::Debug::LogError("Player Damage Issue " + (sender ? sender->nickName() : std::string()) + ": " + e.what());
    }
}

void kx_PlayerHealthManager::PlayHitSound(DamageCause cause) {
    const auto& clips = (cause == DamageCause::FallDamage || cause == DamageCause::Fire) ? InjuredSounds : HitsSound;
    if (clips.empty()) return;
    if (Audio::kx_AudioController* audio = Audio::kx_AudioController::Instance())
        audio->PlayClip(clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

void kx_PlayerHealthManager::Die(const std::string& killer, bool headShot, DamageCause cause, int gunID,
                                 const engine::Vector3& hitPosition, const engine::net::PlayerPtr& sender) {
    isDead = true;
    transform()->SetParent(nullptr);
    kx_PlayerReferences* hub = References();
    if (hub)
        if (engine::CharacterController* controller = hub->characterController.get()) controller->SetEnabled(false);
    kx_GameManager* gm = kx_GameManager::Instance();
    if (gm)
        if (auto record = gm->GetVantorPlayer(gameObject()->name())) record->isAlive = false;

    const kx_GameData* data = kx_GameData::Instance();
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
            if (data && !data->DropGunOnDeath)
                if (kx_PlayerNetwork* sync = hub->playerNetwork.get()) info.RightHandChild = sync->NetGunsRoot();
            ragdoll->SetLocalRagdoll(info);
        } else {
            ragdoll->Ragdolled(info);
        }
    }
    for (int i = 0; i < transform()->childCount(); ++i) transform()->GetChild(i)->gameObject()->SetActive(false);

    const std::string weaponName = (cause == DamageCause::Player || cause == DamageCause::Bot ||
                                    cause == DamageCause::Explosion)
                                       ? weapon.Name
                                       : std::string(DamageCauseName(cause));
    const std::string localName = kx_RoomNetwork::NickName();
    if (mine) {
        const GameModeSettings* mode = kx_Extensions::GetModeInfo(GetGameMode());
        if (gm && !(mode && mode->onPlayerDie == GameModeSettings::OnPlayerDie::SpawnAfterRoundFinish))
            gm->RespawnLocalPlayerAfter(-1, true);
        const bool botKill = cause == DamageCause::Bot;
        if (!botKill || !data || data->howConsiderBotsEliminations == BotKillConsideration::SameAsRealPlayers)
            kx_Extensions::PostDeaths(kx_RoomNetwork::LocalPlayer(), 1);
        if (ragdoll) ragdoll->gameObject()->SetName("YOU");
        kx_ZombieWaveSurvival* zombies = kx_ZombieWaveSurvival::Instance();
        if (GetGameMode() != GameMode::ZM || (zombies && zombies->AlivePlayers.empty()))
            if (kx_KillCamBase* killCam = kx_KillCamBase::Instance()) {
                kx_KillCamBase::KillCamInfo info;
                info.RealPlayer = sender;
                info.TargetName = killer;
                info.GunID = gunID;
                info.Target = transform();
                info.FallbackTarget = ragdoll ? ragdoll->transform() : nullptr;
                killCam->SetTarget(info);
                killCam->SetActive(true);
            }
        kx_KillFeedBase* feed = kx_KillFeedBase::Instance();
        if (killer == localName && feed)
            feed->SendTeamHighlightMessage(localName,
                                           cause == DamageCause::FallDamage
                                               ? kx_Extensions::Localized(kx_GameTexts::DeathByFall, 20)
                                               : kx_Extensions::Localized(kx_GameTexts::CommittedSuicide, 19),
                                           kx_Vantor::LocalPlayer::Team);
        if (data && data->DropGunOnDeath && hub)
            if (kx_GunManager* guns = hub->gunManager.get()) {
                kx_PlayerNetwork* sync = hub->playerNetwork.get();
                engine::Transform* holder = sync ? sync->NetGunsRoot() : nullptr;
                guns->ThrowCurrent(true, (holder ? holder->position() : transform()->position()) + transform()->forward());
            }
        if (botKill)
            kx_KillFeedBase::SendKillLine(killer, gameObject()->name(), kx_Vantor::LocalPlayer::Team, gunID, headShot);
        Invoke("DestroyEntity", 0.3f);
    } else {
        if (lastDamageGiverActor == localName) AddKill(headShot, weaponName, gunID);
        if (data && data->showDeathIcons && !isOneTeamMode() &&
            thisPlayerTeam == kx_Extensions::GetPlayerTeam(kx_RoomNetwork::LocalPlayer()))
            if (kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance())
                pool->Instantiate("deathicon", transform()->position(), transform()->rotation());
        auto record = std::make_shared<VantorPlayer>(View(), true, false);
        kx_EventHandler::DispatchRemotePlayerDeath(record);
    }
    // A bot's kill is credited by the master client, which drives the bots and
    // alone sends their statistics; it sees every player's death.
    if (cause == DamageCause::Bot && kx_RoomNetwork::IsMasterClient())
        if (kx_AIMananger* bots = kx_AIMananger::Instance()) bots->SetBotKill(killer);
    if (mine)
        if (kx_UIReferences* hud = kx_UIReferences::Instance()) hud->UIOnDeath();
}

void kx_PlayerHealthManager::AddKill(bool headShot, const std::string& weaponName, int gunID) {
    LocalKillCredit credit;
    credit.victim = credit.lineVictim = gameObject()->name();
    credit.killMethod = weaponName;
    credit.gunID = gunID;
    credit.headShot = headShot;
    CreditLocalKill(credit);
    if (kx_GameManager* gm = kx_GameManager::Instance()) gm->OnLocalPlayerKill();
    if (GetGameMode() == GameMode::GR)
        if (kx_GunRace* race = kx_GunRace::Instance()) race->GetNextGun();
}

// ---- healing, falls, suicide -------------------------------------------------------------------

void kx_PlayerHealthManager::EnsureHealth() {
    if (m_healthSet) return;
    m_healthSet = true;
    currentHealth = health;
}

void kx_PlayerHealthManager::PickUpHealth(int amount) {
    EnsureHealth();
    if (isDead || currentHealth <= 0) return;
    currentHealth = std::min(amount, maxHealth);
}

void kx_PlayerHealthManager::PickUpShield(int amount) {
    if (isDead) return;
    ShieldHealth = std::min(amount, maxShieldHealth);
}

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
    if (engine::net::NetworkView* view = View()) view->RPC("PickUpHealth", engine::net::RpcTarget::OthersBuffered, next);
}

void kx_PlayerHealthManager::SetArmor(int amount, bool replace) {
    if (!isMine() || isDead) return;
    const int next = replace ? amount : ShieldHealth + amount;
    ShieldHealth = std::min(next, maxShieldHealth);
    DrawHUD();
    if (engine::net::NetworkView* view = View()) view->RPC("PickUpShield", engine::net::RpcTarget::OthersBuffered, next);
}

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
    const engine::Vector3 direction = transform()->position() - transform()->TransformVector(engine::Vector3{0, 5, 1});
    view->RPC(kSyncDamage, engine::net::RpcTarget::AllBuffered, damage, kx_RoomNetwork::NickName(),
              NetValue::FromEnum(DamageCause::FallDamage, kDamageCauseNetTypeId), direction, false, std::int32_t{103},
              engine::net::PlayerRef{kx_RoomNetwork::LocalPlayer() ? kx_RoomNetwork::LocalPlayer()->actorNumber() : 0});
}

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
    auto heal = [](kx_PlayerHealthManager* self, float wait) -> engine::Routine {
        co_await engine::WaitForSeconds(wait);
        const kx_GameData* data = kx_GameData::Instance();
        self->currentHealth += data ? data->adrenalineShotHealth : 0;
        if (engine::net::NetworkView* view = self->View())
            view->RPC("PickUpHealth", engine::net::RpcTarget::All, self->currentHealth);
        if (kx_KillStreakHandler* streaks = kx_KillStreakHandler::Instance()) streaks->totalAdrenalineShot += 1;
        self->DrawHUD();
    };
    StartCoroutine(heal(this, clipDuration), "AdrenalineShot");
}

void kx_PlayerHealthManager::DoRepetingDamage(const std::shared_ptr<RepetingDamageInfo>& info) {
    repetingDamageInfo = info;
    CancelInvoke("MakeDamageRepeting");
    if (!info) return;
    MakeDamageRepeting();
    if (repetingDamageInfo) InvokeRepeating("MakeDamageRepeting", info->Rate, info->Rate);
}

void kx_PlayerHealthManager::MakeDamageRepeting() {
    if (!repetingDamageInfo) {
        CancelRepetingDamage();
        return;
    }
    DamageData record;
    if (repetingDamageInfo->DamageData) {
        record = *repetingDamageInfo->DamageData;
    } else {
        record.Cause = DamageCause::Map;
        record.Direction = engine::Vector3{};
    }
    record.Damage = repetingDamageInfo->Damage;
    GetDamage(record);
}

void kx_PlayerHealthManager::CancelRepetingDamage() {
    CancelInvoke("MakeDamageRepeting");
    repetingDamageInfo.reset();
}

void kx_PlayerHealthManager::DestroyEntity() { kx_RoomNetwork::Destroy(gameObject()); }

void kx_PlayerHealthManager::OnPlayerEnteredRoom(const engine::net::PlayerPtr& player) {
    if (!isMine() || !player) return;
    if (engine::net::NetworkView* view = View()) view->RPC("RpcSyncHealth", player, currentHealth);
}

// ---- per frame ---------------------------------------------------------------------------------

void kx_PlayerHealthManager::OnUpdate() {
    if (!m_started || !isMine()) return;
    if (m_HealthRegeneration && currentHealth > 0 && currentHealth < RegenerateUpTo && !isDead) {
        int toSend = currentHealth;
        if (TimeToRegenerate > 0)
            TimeToRegenerate -= engine::Time::deltaTime() * 1.15f;
        else
            toSend = currentHealth + 1;
        const float now = engine::Time::time();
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
    kx_UIReferences* hud = kx_UIReferences::Instance();
    kx_PlayerUIBank* bank = hud ? hud->PlayerUI() : nullptr;
    if (!bank) return;
    const float f = maxHealth > 0 ? static_cast<float>(std::max(currentHealth, 0)) / static_cast<float>(maxHealth) : 0;
    CurColor = HealthColorGradient.Evaluate(f);
    if (auto* text = bank->HealthText.get()) text->SetText(std::to_string(currentHealth));
    if (auto* bar = bank->HealthBar.get()) {
        bar->SetFillAmount(f);
        bar->SetColor(CurColor);
    }
    if (auto* bar = bank->ShieldBar.get())
        bar->SetFillAmount(maxShieldHealth > 0 ? static_cast<float>(std::max(ShieldHealth, 0)) /
                                                     static_cast<float>(maxShieldHealth)
                                               : 0);
}

void kx_PlayerHealthManager::UpdateDamageOverlay() {
    kx_UIReferences* hud = kx_UIReferences::Instance();
    kx_PlayerUIBank* bank = hud ? hud->PlayerUI() : nullptr;
    engine::ui::CanvasGroup* overlay = bank ? bank->DamageAlpha.get() : nullptr;
    if (damageAlphaValue > 0) {
        if (overlay)
            overlay->alpha += (damageAlphaValue - overlay->alpha) *
                              engine::Mathf::Clamp01(engine::Time::deltaTime() * 6);
        damageAlphaValue -= engine::Time::deltaTime();
    } else if (overlay) {
        overlay->alpha = 0;
    }
}

}  // namespace Vantor
