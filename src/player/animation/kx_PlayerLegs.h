#pragma once
// The local player's own legs in first person: a copy of the body model whose
// upper body is collapsed, under the camera rig, animated from the movement
// controller's state. Its "shadow" (a second copy of the model with the upper
// body, rendering shadows only) carries a copy of the current third-person
// weapon, plays the fire animations and runs the body IK's look and arms.
// Only the owner's copy of a player has legs and a shadow.

#include <map>
#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "foundation/types/PlayerFPState.h"
#include "foundation/update/kx_Behaviour.h"
#include "player/animation/kx_LocomotionParameters.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
}

namespace Vantor {

class kx_NetworkGun;
class kx_PlayerReferences;

class kx_PlayerLegs : public kx_Behaviour {
    KX_BEHAVIOUR(kx_PlayerLegs)
public:
    static constexpr const char* kUpperBones = "UpperBones";
    static constexpr const char* kControllerAsset = "PlayerLegsAnimator";

    engine::Ref<engine::Animator> m_animator;
    float blendSmoothness = 5;

    PlayerState BodyState = PlayerState::Idle;
    PlayerFPState FPState = PlayerFPState::Idle;
    bool IsGrounded = true;
    engine::Vector3 Velocity;
    engine::Vector3 LocalVelocity;
    float VelocityMagnitude = 0;
    engine::Ref<kx_NetworkGun> CurrentGun;

    PlayerState lastBodyState = PlayerState::Idle;
    float deltaTime = 0.02f;
    engine::Ref<engine::Transform> m_Transform;
    std::map<std::string, int> animatorHashes;

    engine::Ref<engine::Transform> PlayerRoot;
    kx_LocomotionParameters locomotion;

    engine::Ref<engine::Animator> shadowAnimator;
    engine::Ref<engine::Transform> shadowWeaponHolder;
    std::vector<engine::Ref<kx_NetworkGun>> shadowWeapons;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // With verification a copy that is not the local player's always hides its legs.
    void SetActive(bool active, bool localVerification);
    void SetupShadow();
    // Model preparation (run by the template builder on the legs model).
    void SetupLegs();
    bool OnEnterPlayerState(PlayerState state) const { return BodyState == state && lastBodyState != state; }
    bool OnExitPlayerState(PlayerState state) const { return lastBodyState == state && BodyState != state; }

    kx_PlayerReferences* playerReferences();
    // The shadow's object, or none.
    engine::GameObject* Shadow() const;

private:
    bool IsOwners();
    void ControllerRead();
    void AnimationStep();
    void UpperBodyStep();
    void OnChangeWeapon(int gunID);
    void OnFire(int gunID);
    engine::Transform* BuildShadowWeapons();
    int Hash(const char* name);

    engine::Ref<kx_PlayerReferences> m_playerReferences;
    bool isShadowCopy_ = false;
};

}  // namespace Vantor
