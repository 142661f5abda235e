#pragma once
// Keeps the copies of a player in step with its owner: the owner streams a
// fixed sequence of nine values (position, rotation, head-look point, body
// state, grounded, gun id, weapon state, velocity, lean); each copy follows
// by interpolation, drives its third-person body and shows the right
// third-person weapon. Weapon events travel as remote calls, obeyed only
// from the owner. Every frame each copy is set up as a team mate or an enemy
// of the local player (damage acceptance, name plate, collisions, minimap).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/types/PlayerFPState.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/Callbacks.h"
#include "platform/net/NetworkView.h"
#include "player/sync/kx_TransformSync.h"

namespace engine {
class CharacterController;
}

namespace Vantor {

class kx_NetworkGun;
class JettpackAudio;
class JettpackVisual;
class PlayerNamePlateDisplay;
class PlayerMapMarkerDisplay;
class kx_PlayerReferences;
class kx_PlayerHealthManagerBase;

class kx_PlayerNetwork : public kx_Behaviour,
                         public engine::net::INetSerializable,
                         public engine::net::IInRoomCallbacks {
    KX_BEHAVIOUR(kx_PlayerNetwork)
public:
    // The number of values of one stream update.
    static constexpr std::size_t kStreamValueCount = 9;
    // The gun id byte of "no weapon".
    static constexpr std::uint8_t kNoGunByte = 255;

    Team RemoteTeam = Team::None;
    PlayerFPState FPState = PlayerFPState::Idle;
    engine::Ref<engine::Transform> HeadTarget;
    float SmoothingDelay = 8;
    std::vector<engine::Ref<kx_NetworkGun>> NetworkGuns;
    kx_TransformSyncModel m_PositionModel;
    kx_TransformSyncModel m_RotationModel;
    engine::Ref<PlayerNamePlateDisplay> DrawName;
    bool SendInfo = false;
    bool isWeaponBlocked = false;
    engine::Vector3 networkHeadLookAt;
    bool networkIsGrounded = true;
    std::string RemotePlayerName;
    engine::Vector3 networkVelocity;
    bool m_ReceivedNetworkUpdate = false;
    int currentGunID = -1;
    engine::Ref<PlayerMapMarkerDisplay> MiniMapItem;
    bool isFriend = false;
    int networkGunID = -1;
    engine::Ref<kx_NetworkGun> CurrenGun;
    // The jetpack's sound and look on the body, told each frame whether it flies.
    engine::Ref<JettpackAudio> jetpackAudio;
    engine::Ref<JettpackVisual> jetpackVisual;
    PlayerState NetworkBodyState = PlayerState::Idle;
    float Leaning = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // The gun id as it travels: one byte, 255 for none (and for an id the byte cannot hold, logged).
    static std::uint8_t GunIdToByte(int gunID);
    static int GunIdFromByte(std::uint8_t value) { return value == kNoGunByte ? -1 : value; }

    void OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo& info) override;
    void OnPlayerEnteredRoom(const engine::net::PlayerPtr& player) override;

    // Owner's weapon events.
    void ReplicateFire(GunType type, const engine::Vector3& hitPosition, const engine::Vector3& inaccuracy);
    void IsFireGrenade(float spread, const engine::Vector3& position, const engine::Quaternion& rotation,
                       const engine::Vector3& angularVelocity);
    void SyncCustomProjectile(const engine::net::NetHashtable& data);
    void SetActiveGrenade(bool active);
    void SetWeaponBlocked(int blockState);
    void SendCustomizer(int gunID, const std::string& attachmentLine);

    void SetNetworkWeapon(GunType type, kx_NetworkGun* gun);
    engine::Transform* NetGunsRoot();
    engine::Vector3 GetHeadLookPosition();
    kx_PlayerHealthManagerBase* HealthManager();
    engine::CharacterController* CharacterController();

    void SlowLoop();
    void CurrentTPVGun(bool local);

    // Handlers of the calls (also run directly in offline mode).
    void FireSync(GunType type, const engine::Vector3& hitPosition, const engine::Vector3& inaccuracy);
    void RPCSetWBlocked(int blockState);
    void SyncCustomizer(int weaponID, const std::string& line);

    // The copy's followed position and rotation.
    const kx_PositionSync& PositionControl() const { return m_PositionControl; }
    const kx_RotationSync& RotationControl() const { return m_RotationControl; }

private:
    kx_PlayerReferences* References();
    void RegisterCalls();
    bool FromOwner(const engine::net::MessageInfo& info, const char* call) const;
    void JetpackEffects(bool flying);
    void TeamMateHandling();
    void EnemyHandling();

    kx_PositionSync m_PositionControl;
    kx_RotationSync m_RotationControl;
    engine::Ref<kx_PlayerReferences> _playerReferences;
    bool m_registered = false;
    bool m_callbackTarget = false;
    int m_lastBadGunId = -1;
};

}  // namespace Vantor
