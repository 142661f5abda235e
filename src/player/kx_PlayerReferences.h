#pragma once
// The player's hub: one place where every part of a player object finds the
// others. Set on the template; the cached values resolve on first use.

#include <cstdint>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "player/kx_PlayerReferencesCommon.h"

namespace engine {
class Camera;
class CharacterController;
namespace net {
class NetworkView;
}
}  // namespace engine

namespace Vantor::Runtime::Vehicles {
class kx_PlayerVehicle;
}

namespace Vantor {

class kx_PlayerNetwork;
class kx_FirstPersonControllerBase;
class kx_PlayerHealthManagerBase;
class kx_PlayerSettings;
class kx_GunManager;
class kx_PlayerAnimationsBase;
class kx_PlayerRagdollBase;
class kx_RecoilBase;
class kx_CameraShakerBase;
class kx_CameraRayBase;
class kx_WeaponBobBase;
class kx_WeaponSwayBase;
class kx_HitBoxManager;
class kx_CameraMotionBase;
class kx_PlayerIKBase;

class kx_PlayerReferences : public kx_PlayerReferencesCommon {
public:
    engine::Ref<kx_PlayerNetwork> playerNetwork;
    engine::Ref<kx_FirstPersonControllerBase> firstPersonController;
    engine::Ref<kx_PlayerHealthManagerBase> playerHealthManager;
    engine::Ref<kx_PlayerSettings> playerSettings;
    engine::Ref<kx_GunManager> gunManager;
    engine::Ref<kx_PlayerAnimationsBase> playerAnimations;
    engine::Ref<kx_PlayerRagdollBase> playerRagdoll;
    engine::Ref<kx_RecoilBase> recoil;
    engine::Ref<kx_CameraShakerBase> cameraShaker;
    engine::Ref<kx_CameraRayBase> cameraRay;
    engine::Ref<kx_WeaponBobBase> weaponBob;
    engine::Ref<kx_WeaponSwayBase> weaponSway;
    engine::Ref<kx_HitBoxManager> hitBoxManager;
    engine::Ref<kx_CameraMotionBase> cameraMotion;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::net::NetworkView> networkView;
    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<engine::Camera> weaponCamera;
    engine::Ref<engine::Transform> leftArmTarget;  // the left hand's target

    // kx_PlayerReferencesCommon
    const std::vector<engine::Ref<engine::Collider>>& AllColliders() override;
    engine::Animator* PlayerAnimator() override;
    void SetPlayerAnimator(engine::Animator* animator) override;
    engine::Transform* BotAimTarget() override;
    void SetBotAimTarget(engine::Transform* target) override;
    Team PlayerTeam() const override;
    void IgnoreColliders(const std::vector<engine::Collider*>& list, bool ignore) override;
    bool IsDeath() override;

    engine::Transform* BotProneTarget() const { return m_botProneTarget.get(); }
    void SetBotProneTarget(engine::Transform* target) { m_botProneTarget = target; }

    // The IK among the body animation's children (looked up once), or null.
    kx_PlayerIKBase* playerIK();

    engine::Transform* Transform();
    engine::Vector3 Position();
    engine::Vector3 LocalPosition();
    engine::Quaternion Rotation();
    engine::Quaternion LocalRotation();
    engine::GameObject* LocalPlayerObjects() const;
    engine::GameObject* RemotePlayerObjects() const;
    engine::Transform* PlayerCameraTransform();

    // The local player's hub (the game manager's), or null.
    static kx_PlayerReferences* LocalPlayer();

    // Read from the player camera the first time; setting applies it to the camera at once.
    float DefaultCameraFOV();
    void SetDefaultCameraFOV(float fov);

    std::int32_t ViewID() const;
    std::int32_t ActorNumber() const;
    // The player's side of riding vehicles (looked up once), or null.
    Runtime::Vehicles::kx_PlayerVehicle* PlayerVehicle();

private:
    engine::Ref<engine::Animator> m_playerAnimator;
    engine::Ref<engine::Transform> m_botAimTarget;
    engine::Ref<engine::Transform> m_botProneTarget;
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Transform> m_playerCameraTransform;
    engine::Ref<kx_PlayerIKBase> m_playerIK;
    bool m_playerIKLooked = false;
    float m_defaultCameraFOV = -1;
    std::vector<engine::Ref<engine::Collider>> m_allColliders;
    engine::Ref<engine::Component> m_playerVehicle;
};

}  // namespace Vantor
