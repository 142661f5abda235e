/*
 * Keeps one player's body in step across the machines of a room. The owner's copy writes its pose,
 * look point, movement state, gun id and lean to a stream; other copies check and store those
 * values, and OnUpdate turns them into movement, animation, visible gun, name plate and map
 * marker. Single events such as shots, grenades and weapon blocking travel as remote calls
 * instead, and their handlers act on CurrenGun, the third-person gun last chosen from the streamed
 * id or set through SetNetworkWeapon. SlowLoop refreshes name, team and friendship once a second,
 * and OnUpdate picks the team-mate or enemy treatment from that result. Awake must run first,
 * since it registers the calls and the named loop that Start repeats.
 */
#include "player/sync/kx_PlayerNetwork.h"

#include <cmath>

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/room/kx_RoomMenu.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "platform/net/NetworkService.h"
#include "platform/physics/CharacterController.h"
#include "platform/text/Format.h"
#include "player/animation/kx_PlayerAnimationsBase.h"
#include "player/animation/kx_PlayerIKBase.h"
#include "player/animation/kx_PlayerRagdollBase.h"
#include "player/jetpack/JettpackAudio.h"
#include "player/jetpack/JettpackVisual.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/PlayerBodyDisplays.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_NetworkGun.h"

namespace Vantor {

using engine::net::MessageInfo;
using engine::net::NetArray;
using engine::net::NetValue;
using engine::net::RpcTarget;

namespace {
// Friendly fire counts as off outside a room and also when the room has no "rFf" property.
bool RoomFriendlyFire() {
    if (!kx_RoomNetwork::InRoom()) return false;
    const auto& room = kx_RoomNetwork::CurrentRoom();
    return room && room->customProperties().ValueOr<bool>("rFf", false);
}

// Checked before the byte is cast to PlayerState. JettPack is the highest value accepted, so a
// state added after it would make readers drop whole stream updates until this bound moves too.
bool ValidBodyState(std::uint8_t v) { return v <= static_cast<std::uint8_t>(PlayerState::JettPack); }
// The accepted bytes are not contiguous: 0 to 4 and 9 pass, while 5 or 10 makes the reader drop
// the whole update. A new PlayerFPState value has to be added here before it can be streamed.
bool ValidFPState(std::uint8_t v) { return v <= 4 || v == 9; }

// Returns nothing on purpose of use: a handler can write "return Dropped(...)" to log and leave in
// one statement.
void Dropped(const char* call, const std::string& why) {
    engine::Debug::LogWarning(std::string("Dropped \"") + call + "\": " + why + ".");
}

// A NaN or infinite component still has the right type, so the type checks alone would let it
// through to the gun code.
bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

// Looked up on first use and then kept. A look-up that finds nothing is tried again on the next
// call, so callers must handle null each time.
kx_PlayerReferences* kx_PlayerNetwork::References() {
    if (!_playerReferences) _playerReferences = GetComponent<kx_PlayerReferences>();
    return _playerReferences.get();
}

kx_PlayerHealthManagerBase* kx_PlayerNetwork::HealthManager() {
    kx_PlayerReferences* hub = References();
    return hub ? hub->playerHealthManager.get() : nullptr;
}

engine::CharacterController* kx_PlayerNetwork::CharacterController() {
    kx_PlayerReferences* hub = References();
    return hub ? hub->characterController.get() : nullptr;
}

// Ids from 0 up to just below kNoGunByte travel as they are, so 12 gives 12. Anything else, such
// as -1 or kNoGunByte itself, becomes kNoGunByte, which is why no real gun may use that id.
std::uint8_t kx_PlayerNetwork::GunIdToByte(int gunID) {
    if (gunID >= 0 && gunID < kNoGunByte) return static_cast<std::uint8_t>(gunID);
    return kNoGunByte;
}

void kx_PlayerNetwork::Awake() {
    kx_Behaviour::Awake();
    // InvokeRepeating in Start finds the loop by this name, so the two strings must stay equal.
    RegisterMethod("SlowLoop", [this] { SlowLoop(); });
    // Awake and OnEnable both add the callback target; the flag keeps it to one registration
    // whichever runs first, and OnDisable clears it when it removes the target.
    if (!m_callbackTarget) {
        engine::net::Network().AddCallbackTarget(this);
        m_callbackTarget = true;
    }
    CachedTransform();
    m_PositionControl = kx_PositionSync(m_PositionModel);
    m_RotationControl = kx_RotationSync(m_RotationModel);
    RegisterCalls();
}

void kx_PlayerNetwork::RegisterCalls() {
    engine::net::NetworkView* view = networkView();
    // The flag is set only once a view exists, so a call made without one leaves registration open
    // for a later call, while a repeated call cannot register the handlers twice.
    if (!view || m_registered) return;
    m_registered = true;
    view->RegisterRpc(this, "FireSync", [this](const NetArray& a, const MessageInfo& info) {
        // The handlers share one order: refuse a sender who is not the owner, check count and
        // types, then act. The size test must stand first in the condition, because the indexing
        // after it relies on it.
        if (!FromOwner(info, "FireSync")) return;
        // Only a starting value: GetEnum has to succeed before the type is used.
        GunType type = GunType::Shotgun;
        if (a.size() != 3 || !a[0].GetEnum(kGunTypeNetTypeId, type) || !a[1].Is<engine::Vector3>() ||
            !a[2].Is<engine::Vector3>())
            return Dropped("FireSync", "missing or wrongly typed arguments");
        if (!Finite(*a[1].Get<engine::Vector3>()) || !Finite(*a[2].Get<engine::Vector3>()))
            return Dropped("FireSync", "a vector that is not finite");
        FireSync(type, *a[1].Get<engine::Vector3>(), *a[2].Get<engine::Vector3>());
    });
    view->RegisterRpc(this, "FireGrenadeRpc", [this](const NetArray& a, const MessageInfo& info) {
        // Same order and types as IsFireGrenade sends: spread, position, rotation, angular
        // velocity. A change on one side needs the same change on the other.
        if (!FromOwner(info, "FireGrenadeRpc")) return;
        if (a.size() != 4 || !a[0].Is<float>() || !a[1].Is<engine::Vector3>() || !a[2].Is<engine::Quaternion>() ||
            !a[3].Is<engine::Vector3>())
            return Dropped("FireGrenadeRpc", "missing or wrongly typed arguments");
        if (!std::isfinite(*a[0].Get<float>()) || !Finite(*a[1].Get<engine::Vector3>()) ||
            !Finite(*a[2].Get<engine::Quaternion>()) || !Finite(*a[3].Get<engine::Vector3>()))
            return Dropped("FireGrenadeRpc", "a value that is not finite");
        kx_NetworkGun* gun = CurrenGun.get();
        if (!gun) {
            engine::Debug::LogError("CurrentGun GrenadeFire is null");
            return;
        }
        gun->GrenadeFire(*a[0].Get<float>(), *a[1].Get<engine::Vector3>(), *a[2].Get<engine::Quaternion>(),
                         *a[3].Get<engine::Vector3>());
    });
    view->RegisterRpc(this, "RPCFireCustom", [this](const NetArray& a, const MessageInfo& info) {
        if (!FromOwner(info, "RPCFireCustom")) return;
        if (a.size() != 1 || !a[0].Is<engine::net::NetHashtable>())
            return Dropped("RPCFireCustom", "missing or wrongly typed arguments");
        kx_NetworkGun* gun = CurrenGun.get();
        if (!gun) return;
        gun->FireCustomLogic(*a[0].Get<engine::net::NetHashtable>());
        // The message carries no gun type, so the animation follows the type of the gun that is
        // current on this machine.
        if (kx_PlayerReferences* hub = References())
            if (kx_PlayerAnimationsBase* animations = hub->playerAnimations.get())
                animations->PlayFireAnimation(gun->Info().Type);
    });
    view->RegisterRpc(this, "SyncOffAmmoGrenade", [this](const NetArray& a, const MessageInfo& info) {
        if (!FromOwner(info, "SyncOffAmmoGrenade")) return;
        if (a.size() != 1 || !a[0].Is<bool>()) return Dropped("SyncOffAmmoGrenade", "missing or wrongly typed arguments");
        kx_NetworkGun* gun = CurrenGun.get();
        if (!gun) {
            engine::Debug::LogError("Grenade is not active on TPS Player");
            return;
        }
        gun->DesactiveGrenade(*a[0].Get<bool>());
    });
    view->RegisterRpc(this, "RPCSetWBlocked", [this](const NetArray& a, const MessageInfo& info) {
        if (!FromOwner(info, "RPCSetWBlocked")) return;
        if (a.size() != 1 || !a[0].Is<std::int32_t>()) return Dropped("RPCSetWBlocked", "missing or wrongly typed arguments");
        RPCSetWBlocked(*a[0].Get<std::int32_t>());
    });
    view->RegisterRpc(this, "SyncCustomizer", [this](const NetArray& a, const MessageInfo& info) {
        if (!FromOwner(info, "SyncCustomizer")) return;
        if (a.size() != 2 || !a[0].Is<std::int32_t>() || !a[1].Is<std::string>())
            return Dropped("SyncCustomizer", "missing or wrongly typed arguments");
        SyncCustomizer(*a[0].Get<std::int32_t>(), *a[1].Get<std::string>());
    });
}

bool kx_PlayerNetwork::FromOwner(const MessageInfo& info, const char* call) const {
    const engine::net::NetworkView* view = networkView();
    // Actor 0 is refused even when the view's owner number is 0 as well, so two unset numbers do
    // not pass as a match. Sender 3 on a view owned by 3 passes; sender 4 is logged and refused.
    if (view && info.senderActor != 0 && info.senderActor == view->ownerActorNr()) return true;
    engine::Debug::LogWarning(engine::Format("Refused \"{0}\" on {1} from actor {2}: not the owner.", call,
                                             gameObject()->name(), info.senderActor));
    return false;
}

void kx_PlayerNetwork::Start() {
    // Without a ready room the displays are not looked up and SlowLoop is never scheduled from
    // here.
    if (!isRoomReady()) return;
    // Displays already assigned are kept; the search among the children fills only empty
    // references.
    if (!DrawName) DrawName = GetComponentInChildren<PlayerNamePlateDisplay>(true);
    if (!MiniMapItem) MiniMapItem = GetComponentInChildren<PlayerMapMarkerDisplay>(true);
    // The own player's marker component is switched off; on this copy OnUpdate returns before the
    // code that shows or hides markers.
    if (isMine())
        if (PlayerMapMarkerDisplay* item = MiniMapItem.get()) item->SetEnabled(false);
    // The first run comes without delay, then one each second, so a changed name or team appears
    // on the body up to about a second late.
    InvokeRepeating("SlowLoop", 0, 1);
}

void kx_PlayerNetwork::OnEnable() {
    kx_Behaviour::OnEnable();
    // Adds the target again after a disable and enable cycle, for which Awake does not run a
    // second time.
    if (!m_callbackTarget) {
        engine::net::Network().AddCallbackTarget(this);
        m_callbackTarget = true;
    }
}

void kx_PlayerNetwork::OnDisable() {
    const kx_GameData* data = kx_GameData::Instance();
    kx_RoomMenu* menu = kx_RoomMenu::Instance();
    // With DropGunOnDeath on, the guns held by the body are hidden together through their common
    // parent. This is skipped while the application quits or when there is no room menu to ask.
    if (data && data->DropGunOnDeath && menu && !menu->isApplicationQuitting)
        if (engine::Transform* root = NetGunsRoot()) root->gameObject()->SetActive(false);
    if (m_callbackTarget) {
        engine::net::Network().RemoveCallbackTarget(this);
        m_callbackTarget = false;
    }
    kx_Behaviour::OnDisable();
}

void kx_PlayerNetwork::SlowLoop() {
    engine::net::NetworkView* view = networkView();
    auto owner = view ? view->owner() : nullptr;
    // The previous name, team and friendship stay in force while the view has no owner.
    if (!owner) return;
    RemotePlayerName = owner->nickName();
    RemoteTeam = kx_Extensions::GetPlayerTeam(owner);
    // The object takes the player's nickname, which is also the name that the warnings about
    // refused calls and dropped updates print.
    gameObject()->SetName(RemotePlayerName);
    if (PlayerNamePlateDisplay* plate = DrawName.get()) plate->SetName(RemotePlayerName);
    // Both teams are read again on each run, so a switch by either the owner or the local player
    // changes the friendship.
    isFriend = RemoteTeam == kx_Extensions::GetPlayerTeam(kx_RoomNetwork::LocalPlayer());
}

// ---- stream --------------------------------------------------------------------------------------

void kx_PlayerNetwork::OnSerializeView(engine::net::NetStream& stream, const MessageInfo& info) {
    kx_PlayerReferences* hub = References();
    kx_FirstPersonControllerBase* controller = hub ? hub->firstPersonController.get() : nullptr;
    if (stream.IsWriting()) {
        // The order of the sends is the stream's format: the reader takes position at index 0,
        // rotation at 1, look point at 2 and so on to the lean at 8. Adding or moving a value
        // means changing the reader's indexes and kStreamValueCount as well.
        m_PositionControl.OnWrite(stream, transform()->localPosition());
        m_RotationControl.OnWrite(stream, transform()->localRotation());
        stream.SendNext(GetHeadLookPosition());
        stream.SendNext(static_cast<std::uint8_t>(controller ? controller->State : PlayerState::Idle));
        stream.SendNext(controller ? controller->isGrounded() : true);
        const kx_GunManager* guns = hub ? hub->gunManager.get() : nullptr;
        const int gunID = guns ? guns->GetCurrentGunID() : -1;
        // An id of -1 simply means no gun and is not reported. Another id outside the byte range
        // is logged once and remembered, so the warning does not repeat with each write while that
        // same id stays current.
        if (gunID != -1 && (gunID < 0 || gunID >= kNoGunByte) && gunID != m_lastBadGunId) {
            m_lastBadGunId = gunID;
            engine::Debug::LogWarning(engine::Format("Gun id {0} cannot travel in one byte; it is sent as none.", gunID));
        }
        stream.SendNext(GunIdToByte(gunID));
        stream.SendNext(static_cast<std::uint8_t>(FPState));
        stream.SendNext(controller ? controller->Velocity() : engine::Vector3{});
        stream.SendNext(Leaning);
        return;
    }
    // Reading: every value is checked before any is applied.
    const NetArray& values = stream.values();
    // The size comparison guards the indexing that follows, and each byte's type is tested before
    // its range, since the range test dereferences it. One bad value rejects the update as a
    // whole, leaving the last good state in place.
    const bool typed = values.size() == kStreamValueCount && values[0].Is<engine::Vector3>() &&
                       values[1].Is<engine::Quaternion>() && values[2].Is<engine::Vector3>() &&
                       values[3].Is<std::uint8_t>() && ValidBodyState(*values[3].Get<std::uint8_t>()) &&
                       values[4].Is<bool>() && values[5].Is<std::uint8_t>() && values[6].Is<std::uint8_t>() &&
                       ValidFPState(*values[6].Get<std::uint8_t>()) && values[7].Is<engine::Vector3>() &&
                       values[8].Is<float>();
    if (!typed) {
        engine::Debug::LogWarning(engine::Format(
            "Dropped a stream update of {0} from actor {1}: {2} values, missing or wrongly typed.",
            gameObject()->name(), info.senderActor, values.size()));
        return;
    }
    // Position and rotation are not applied here. They are stored with the sender's timestamp and
    // evaluated against network time in OnUpdate, so movement does not depend on when messages
    // arrive.
    m_PositionControl.Push(*values[0].Get<engine::Vector3>(), info.timestamp);
    m_RotationControl.Push(*values[1].Get<engine::Quaternion>(), info.timestamp);
    networkHeadLookAt = *values[2].Get<engine::Vector3>();
    NetworkBodyState = static_cast<PlayerState>(*values[3].Get<std::uint8_t>());
    networkIsGrounded = *values[4].Get<bool>();
    networkGunID = *values[5].Get<std::uint8_t>();
    // FPState and Leaning serve both directions: the owner sends these fields, and on a copy the
    // stream overwrites them, so a value set locally on a copy lasts only until the next update.
    FPState = static_cast<PlayerFPState>(*values[6].Get<std::uint8_t>());
    networkVelocity = *values[7].Get<engine::Vector3>();
    Leaning = *values[8].Get<float>();
    // Lets OnUpdate start moving the body; until then the copy stays where it was created.
    m_ReceivedNetworkUpdate = true;
}

// ---- per frame -----------------------------------------------------------------------------------

void kx_PlayerNetwork::OnUpdate() {
    if (!isRoomReady()) return;
    kx_PlayerReferences* hub = References();
    kx_PlayerAnimationsBase* animations = hub ? hub->playerAnimations.get() : nullptr;
    kx_FirstPersonControllerBase* controller = hub ? hub->firstPersonController.get() : nullptr;
    engine::net::NetworkView* view = networkView();
    // A body without a view is treated as the own player. Its animations read the controller
    // directly rather than the network fields, which are filled only by reading the stream.
    if (!view || view->isMine()) {
        JetpackEffects(controller && controller->State == PlayerState::JettPack);
        if (animations && controller) {
            animations->BodyState = controller->State;
            animations->IsGrounded = controller->isGrounded();
            animations->Velocity = controller->Velocity();
        }
        if (animations) {
            animations->FPState = FPState;
            animations->Leaning = Leaning;
        }
        return;
    }
    // The streamed values are local ones, so they are applied only while the body has no parent;
    // under a parent, that parent carries it.
    if (!transform()->parent() && m_ReceivedNetworkUpdate) {
        const double now = engine::net::Network().Time();
        if (m_PositionModel.SynchronizeEnabled)
            if (auto p = m_PositionControl.Evaluate(now)) transform()->SetLocalPosition(*p);
        if (m_RotationModel.SynchronizeEnabled)
            if (auto r = m_RotationControl.Evaluate(now)) transform()->SetLocalRotation(*r);
    }
    if (engine::Transform* head = HeadTarget.get()) head->LookAt(networkHeadLookAt);
    JetpackEffects(NetworkBodyState == PlayerState::JettPack);
    if (animations) {
        animations->BodyState = NetworkBodyState;
        animations->IsGrounded = networkIsGrounded;
        animations->Velocity = networkVelocity;
        animations->FPState = FPState;
        animations->Leaning = Leaning;
    }
    // In one-team mode everyone is handled as an enemy, even a player whose team equals the local
    // one.
    if (!isOneTeamMode() && isFriend)
        TeamMateHandling();
    else
        EnemyHandling();
    // While blocked, no gun is chosen, so the guns hidden by RPCSetWBlocked stay hidden. The id is
    // recorded after the call, because CurrentTPVGun compares the two ids to see whether there is
    // anything to change.
    if (!isWeaponBlocked) {
        CurrentTPVGun(false);
        currentGunID = networkGunID;
    }
}

void kx_PlayerNetwork::JetpackEffects(bool flying) {
    if (JettpackAudio* audio = jetpackAudio.get()) audio->OnUse = flying;
    if (JettpackVisual* visual = jetpackVisual.get()) visual->OnUse = flying;
}

void kx_PlayerNetwork::TeamMateHandling() {
    // Set every frame, so a change of the room's property takes effect without further notice.
    if (kx_PlayerHealthManagerBase* health = HealthManager()) health->damageEnable = RoomFriendlyFire();
    if (PlayerNamePlateDisplay* plate = DrawName.get()) plate->SetActive(true);
    if (engine::CharacterController* controller = CharacterController()) controller->SetEnabled(false);
    // The rest of this method repeats each frame; the flag makes the ragdoll's collider request
    // happen once.
    if (!SendInfo) {
        SendInfo = true;
        if (kx_PlayerReferences* hub = References())
            if (kx_PlayerRagdollBase* ragdoll = hub->playerRagdoll.get()) ragdoll->IgnorePlayerCollider();
    }
    if (PlayerMapMarkerDisplay* item = MiniMapItem.get()) item->ShowItem();
}

void kx_PlayerNetwork::EnemyHandling() {
    if (kx_PlayerHealthManagerBase* health = HealthManager()) health->damageEnable = true;
    if (PlayerNamePlateDisplay* plate = DrawName.get()) {
        // An enemy's name is shown only to a local player who is spectating.
        kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance();
        plate->SetActive(spectator && spectator->isActive());
    }
    PlayerMapMarkerDisplay* item = MiniMapItem.get();
    // A held marker is left exactly as it is; without this return the next frame outside of firing
    // would hide it.
    if (!item || item->revealHold()) return;
    // Enemies appear on the minimap only while they fire, aimed or not.
    if (FPState == PlayerFPState::Firing || FPState == PlayerFPState::FireAiming)
        item->ShowItem();
    else
        item->HideItem();
}

void kx_PlayerNetwork::CurrentTPVGun(bool local) {
    kx_PlayerReferences* hub = References();
    kx_GunManager* guns = hub ? hub->gunManager.get() : nullptr;
    // Does nothing while the streamed id equals the one last applied, which spares the walk over
    // the guns in most frames.
    if (!guns || networkGunID == currentGunID) return;
    // The owner's side asks its own gun manager; a copy decodes the streamed byte.
    const int wanted = local ? guns->GetCurrentGunID() : GunIdFromByte(static_cast<std::uint8_t>(networkGunID));
    for (auto& entry : NetworkGuns) {
        kx_NetworkGun* gun = entry.get();
        if (!gun) continue;
        // When no gun is wanted (-1) nothing matches, so the whole list is switched off, even an
        // entry whose own id happens to be -1.
        const bool match = wanted != -1 && gun->GetWeaponID() == wanted;
        gun->gameObject()->SetActive(match);
        // Only a choice made from the stream changes CurrenGun, which is the gun that the fire
        // handlers replay on.
        if (match && !local) {
            CurrenGun = gun;
            gun->SetUpType();
        }
    }
}

// ---- weapon events -------------------------------------------------------------------------------

void kx_PlayerNetwork::ReplicateFire(GunType type, const engine::Vector3& hitPosition,
                                     const engine::Vector3& inaccuracy) {
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    try {
        // Sent to the others only, as the shooter's machine has already fired. The enum travels
        // with its type id, which the handler's GetEnum must be given too.
        view->RPC("FireSync", RpcTarget::Others, NetValue::FromEnum(type, kGunTypeNetTypeId), hitPosition, inaccuracy);
    } catch (const std::exception& e) {
        // A failed send is logged and swallowed, so the exception does not reach the code that
        // fired.
        engine::Debug::LogError(std::string("Error in FireSync: ") + e.what());
    }
}

void kx_PlayerNetwork::IsFireGrenade(float spread, const engine::Vector3& position, const engine::Quaternion& rotation,
                                     const engine::Vector3& angularVelocity) {
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    try {
        view->RPC("FireGrenadeRpc", RpcTarget::Others, spread, position, rotation, angularVelocity);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Error in Fire Grenade: ") + e.what());
    }
}

void kx_PlayerNetwork::SyncCustomProjectile(const engine::net::NetHashtable& data) {
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    try {
        view->RPC("RPCFireCustom", RpcTarget::Others, data);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("RPCFireCustom Sync Error: ") + e.what());
    }
}

void kx_PlayerNetwork::SetActiveGrenade(bool active) {
    if (engine::net::NetworkView* view = networkView()) view->RPC("SyncOffAmmoGrenade", RpcTarget::Others, active);
}

void kx_PlayerNetwork::SetWeaponBlocked(int blockState) {
    engine::Debug::LogFormat("Weapon block state change to: {0}", blockState);
    // Only 1 means blocked; other values unblock here but are still passed on unchanged.
    isWeaponBlocked = blockState == 1;
    // Offline, the handler is called directly. Online, the call goes to the others, so this
    // machine sets just its flag and does not run the handler.
    if (kx_RoomNetwork::OfflineMode()) {
        RPCSetWBlocked(blockState);
        return;
    }
    if (engine::net::NetworkView* view = networkView()) view->RPC("RPCSetWBlocked", RpcTarget::Others, blockState);
}

void kx_PlayerNetwork::SendCustomizer(int gunID, const std::string& attachmentLine) {
    if (engine::net::NetworkView* view = networkView()) view->RPC("SyncCustomizer", RpcTarget::Others, gunID, attachmentLine);
}

void kx_PlayerNetwork::FireSync(GunType type, const engine::Vector3& hitPosition, const engine::Vector3& inaccuracy) {
    kx_NetworkGun* gun = CurrenGun.get();
    if (!gun) return;
    kx_PlayerReferences* hub = References();
    kx_PlayerAnimationsBase* animations = hub ? hub->playerAnimations.get() : nullptr;
    // Machine gun, pistol and knife also play the body's fire animation, while shotgun, sniper and
    // burst only fire the gun. A type without a case is logged and has no effect; grenades and
    // custom projectiles have their own calls.
    switch (type) {
        case GunType::Shotgun:
        case GunType::Sniper:
        case GunType::Burst: gun->Fire(hitPosition, inaccuracy); break;
        case GunType::Machinegun:
        case GunType::Pistol:
            gun->Fire(hitPosition, inaccuracy);
            if (animations) animations->PlayFireAnimation(type);
            break;
        case GunType::Knife:
            gun->KnifeFire();
            if (animations) animations->PlayFireAnimation(type);
            break;
        default: engine::Debug::LogWarning("Not defined weapon type to sync bullets."); break;
    }
}

void kx_PlayerNetwork::RPCSetWBlocked(int blockState) {
    isWeaponBlocked = blockState == 1;
    if (blockState == 1)
        for (auto& entry : NetworkGuns)
            if (kx_NetworkGun* gun = entry.get()) gun->gameObject()->SetActive(false);
    if (kx_PlayerReferences* hub = References())
        if (kx_PlayerAnimationsBase* animations = hub->playerAnimations.get()) animations->BlockWeapons(blockState);
    // A streamed gun id comes from a byte and is never negative, so -1 always differs from it. The
    // first update after unblocking therefore picks the gun again, even if the owner still holds
    // the same one.
    currentGunID = -1;
}

void kx_PlayerNetwork::SyncCustomizer(int weaponID, const std::string& line) {
    engine::Debug::Log("RPC --> " + line);
    // Attachments of third-person weapons come with the weapon customizer.
    engine::Debug::LogWarning("You have not setup the attachments in the TPWeapon: " + std::to_string(weaponID));
}

void kx_PlayerNetwork::OnPlayerEnteredRoom(const engine::net::PlayerPtr&) {
    engine::net::NetworkView* view = networkView();
    // Each machine answers only for its own player, so a newcomer gets one message per body.
    if (!view || !view->isMine()) return;
    // A newcomer missed the earlier block calls, and the stream does not carry the block state.
    // The players already present receive it again too; with 0 they just choose the gun anew on
    // their next update.
    view->RPC("RPCSetWBlocked", RpcTarget::Others, isWeaponBlocked ? 1 : 0);
}

// ---- look-ups ------------------------------------------------------------------------------------

void kx_PlayerNetwork::SetNetworkWeapon(GunType type, kx_NetworkGun* gun) {
    // The weapon the body is told about is the one the owner's shots replay on.
    if (gun) CurrenGun = gun;
    // A null gun is still passed to the animations, while CurrenGun keeps its former value.
    if (kx_PlayerReferences* hub = References())
        if (kx_PlayerAnimationsBase* animations = hub->playerAnimations.get()) animations->SetNetworkGun(type, gun);
}

engine::Transform* kx_PlayerNetwork::NetGunsRoot() {
    const kx_GameData* data = kx_GameData::Instance();
    // With guns not dropped on death, the visible gun is first matched to the one in the local gun
    // manager.
    if (data && !data->DropGunOnDeath) CurrentTPVGun(true);
    // The first gun still present decides, so the guns are expected to share one parent. The
    // result is null when the list has none.
    for (auto& entry : NetworkGuns)
        if (kx_NetworkGun* gun = entry.get()) return gun->transform()->parent();
    return nullptr;
}

engine::Vector3 kx_PlayerNetwork::GetHeadLookPosition() {
    // The IK's look target comes first, then a point ahead of the head, then one ahead of the
    // body. For a head at (0, 1.6, 0) facing (0, 0, 1) the second gives (0, 1.6, 1). Copies turn
    // their HeadTarget towards this point, so it has to be a world position and not a direction.
    if (kx_PlayerReferences* hub = References())
        if (kx_PlayerIKBase* ik = hub->playerIK())
            if (engine::Transform* target = ik->HeadLookTarget()) return target->position();
    if (engine::Transform* head = HeadTarget.get()) return head->position() + head->forward();
    return transform()->position() + transform()->forward();
}

}  // namespace Vantor
