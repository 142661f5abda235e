#pragma once
// Places the local player's camera for first or third person: in first
// person the camera sits in the head and a weapon camera draws the arms; in
// third person it is behind the player, the player's own body shows and the
// shots leave from the third-person gun. Every change of view, aim and
// stance is animated; level geometry between head and camera pulls the
// camera in. Only the owner's copy runs.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "player/thirdperson/ViewModes.h"
#include "player/thirdperson/kx_TPViewData.h"

namespace engine {
class Camera;
class PostProcessLayer;
}  // namespace engine

namespace Vantor {

class kx_PlayerSettings;
class kx_PlayerNetwork;
class kx_PlayerReferences;
class kx_CameraShakerBase;
class kx_CameraRayBase;

class kx_PlayerCameraSwitcher : public kx_Behaviour {
    KX_BEHAVIOUR(kx_PlayerCameraSwitcher)
public:
    // The view the player last chose in the settings (None until he chooses); the settings
    // screen's camera-view option writes it, the switcher applies it with the settings.
    static thread_local MPlayerViewMode SelectedViewMode;

    // Third-person placements: standing, standing and aiming, prone, prone and aiming.
    kx_TPViewData viewState, viewAimState, proneViewState, proneAimState;
    float collisionOffset = 0.2f;      // radius of the camera collision sphere
    int collisionUpdateFrequency = 15;  // frames between collision checks

    engine::Ref<engine::Transform> playerCamera, cameraParent;
    engine::Vector3 defaultFPPosition, defaultFPRotation;
    engine::Ref<kx_PlayerSettings> playerSettings;
    engine::Ref<engine::Camera> weaponCamera;
    engine::Ref<kx_CameraShakerBase> cameraShaker;
    engine::Ref<kx_CameraRayBase> cameraRay;
    engine::Ref<kx_PlayerNetwork> playerNetwork;
    TPViewOverrideState m_viewOverrideState = TPViewOverrideState::None;
    std::optional<kx_TPViewData> m_overrideViewState;
    engine::Ref<engine::PostProcessLayer> weaponCameraEffects, playerCameraEffects;
    bool isAiming = false, initialized = false, cacheReferences = false;
    engine::Ref<kx_PlayerReferences> playerReferences;
    engine::Vector3 tpCameraDirection;
    engine::RaycastHit cameraCollisionRay;
    bool isCollisioning = false;
    engine::Ray dirRay;
    MPlayerViewMode playerViewMode = MPlayerViewMode::FirstPerson;
    bool CanManualySwitchView = true;
    std::optional<kx_TPViewData> CurrentViewData;  // the placement in use

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

    void SwitchView();
    void SetViewMode(MPlayerViewMode newViewMode);
    void TransitionTo(const kx_TPViewData& newViewState, TPViewOverrideState overrideState);
    void TransitionToCurrent();
    void TransitionToDefault();
    float CameraDistance() const { return CurrentViewData ? CurrentViewData->DistanceFromPlayer : 0; }
    // The game offers both views and nothing holds the player in one (the binding and the touch button).
    bool CanSwitchManually() const;

    void OnLocalChangeWeapon(int gunID);
    void OnLocalAimChanged(bool aiming);
    void OnLocalFire(int gunID);
    void OnSettingsChanged();
    // The stance changed (touch crouch, prone, jump): third person follows it.
    void ChangePosition();

    // Transitions running now.
    bool IsTransitioning() const { return !transitions_.empty(); }
    int RunningTransitions() const { return static_cast<int>(transitions_.size()); }

private:
    void CacheReferences();
    void SetDefaultView();
    void ThirdPersonSetup();
    void ViewChanged();
    void ViewTransition();
    void AimTransition(bool aiming);
    void StopTransitions();
    // Moves the camera to the pose over the duration along the curve; then `onEnd`.
    void StartTransition(const engine::Vector3& position, const engine::Vector3& euler, float duration,
                         const engine::AnimationCurve& curve, std::function<void()> onEnd = {});
    engine::Routine Transition(engine::Vector3 position, engine::Quaternion rotation, float duration,
                               engine::AnimationCurve curve, std::function<void()> onEnd, std::uint64_t ticket);
    void ResetShakerOrigin();
    void FirstPersonEnd();
    const kx_TPViewData& StanceViewData() const;
    bool IsProning() const;
    bool HasPendingJump() const;
    void SetRemoteObjectsActive(bool active);
    void SetPostProcessOnPlayerCamera(bool onPlayer);

    struct Running {
        std::uint64_t ticket = 0;
        engine::Coroutine handle;
    };
    std::vector<Running> transitions_;
    std::uint64_t nextTicket_ = 0;
};

}  // namespace Vantor
