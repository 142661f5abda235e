/*
 * Gives the parts of a player object access to one another and answers questions about the
 * player's team, death, camera and network identity. Simple queries read a reference set
 * beforehand and return a neutral value when it is empty. Others are resolved on first use and
 * kept in a private member, which later calls return.
 */
#include "player/kx_PlayerReferences.h"

#include "match/flow/kx_GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/animation/kx_PlayerAnimationsBase.h"
#include "player/animation/kx_PlayerIKBase.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_PlayerSettings.h"

namespace Vantor {

const std::vector<engine::Ref<engine::Collider>>& kx_PlayerReferences::AllColliders() {
    // Colliders that are gone are dropped first. The children are searched again only when none is
    // left, so a collider added while others remain does not show up. The caller gets a reference
    // to the member itself, which a later call may shorten or refill.
    std::erase_if(m_allColliders, [](const engine::Ref<engine::Collider>& c) { return !c; });
    if (m_allColliders.empty())
        for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) m_allColliders.emplace_back(c);
    return m_allColliders;
}

engine::Animator* kx_PlayerReferences::PlayerAnimator() {
    // An animator given through SetPlayerAnimator wins over the body animation's; setting null
    // brings this lookup back.
    if (!m_playerAnimator)
        if (kx_PlayerAnimationsBase* animations = playerAnimations.get()) m_playerAnimator = animations->Animator;
    return m_playerAnimator.get();
}

void kx_PlayerReferences::SetPlayerAnimator(engine::Animator* animator) { m_playerAnimator = animator; }

engine::Transform* kx_PlayerReferences::BotAimTarget() {
    kx_FirstPersonControllerBase* controller = firstPersonController.get();
    // While prone, the prone target is returned as it stands, without falling back to the own
    // transform.
    if (controller && controller->State == PlayerState::Proning) return m_botProneTarget.get();
    if (!m_botAimTarget) m_botAimTarget = transform();
    return m_botAimTarget.get();
}

void kx_PlayerReferences::SetBotAimTarget(engine::Transform* target) { m_botAimTarget = target; }

Team kx_PlayerReferences::PlayerTeam() const {
    const kx_PlayerSettings* settings = playerSettings.get();
    return settings ? settings->PlayerTeam : Team::None;
}

void kx_PlayerReferences::IgnoreColliders(const std::vector<engine::Collider*>& list, bool ignore) {
    const auto& own = AllColliders();
    for (engine::Collider* other : list) {
        if (!other) continue;
        // Every given collider is paired with every own one: 3 given and 10 own make 30 calls.
        for (const auto& mine : own)
            if (engine::Collider* c = mine.get()) engine::Physics::IgnoreCollision(other, c, ignore);
    }
}

bool kx_PlayerReferences::IsDeath() {
    kx_PlayerHealthManagerBase* health = playerHealthManager.get();
    // Without a health manager the player counts as alive.
    return health && health->IsDeath();
}

kx_PlayerIKBase* kx_PlayerReferences::playerIK() {
    if (!m_playerIKLooked) {
        kx_PlayerAnimationsBase* animations = playerAnimations.get();
        if (!animations) return nullptr;
        // The flag is set only once the animations exist, so a call that comes too early can be
        // repeated. After that a null result is kept too, and the children are not searched again.
        m_playerIKLooked = true;
        m_playerIK = animations->GetComponentInChildren<kx_PlayerIKBase>(true);
    }
    return m_playerIK.get();
}

engine::Transform* kx_PlayerReferences::Transform() {
    if (!_transform) _transform = transform();
    return _transform.get();
}
engine::Vector3 kx_PlayerReferences::Position() { return Transform()->position(); }
engine::Vector3 kx_PlayerReferences::LocalPosition() { return Transform()->localPosition(); }
engine::Quaternion kx_PlayerReferences::Rotation() { return Transform()->rotation(); }
engine::Quaternion kx_PlayerReferences::LocalRotation() { return Transform()->localRotation(); }

engine::GameObject* kx_PlayerReferences::LocalPlayerObjects() const {
    const kx_PlayerSettings* settings = playerSettings.get();
    return settings ? settings->LocalObjects.get() : nullptr;
}

engine::GameObject* kx_PlayerReferences::RemotePlayerObjects() const {
    const kx_PlayerSettings* settings = playerSettings.get();
    return settings ? settings->RemoteObjects.get() : nullptr;
}

engine::Transform* kx_PlayerReferences::PlayerCameraTransform() {
    if (!m_playerCameraTransform)
        if (engine::Camera* camera = playerCamera.get()) m_playerCameraTransform = camera->transform();
    return m_playerCameraTransform.get();
}

kx_PlayerReferences* kx_PlayerReferences::LocalPlayer() {
    kx_GameManager* gm = kx_GameManager::Instance();
    return gm ? gm->LocalPlayerReferences.get() : nullptr;
}

float kx_PlayerReferences::DefaultCameraFOV() {
    // -1 marks a value not read yet. The caller also gets it while there is no camera, and the
    // next call tries again.
    if (m_defaultCameraFOV == -1)
        if (engine::Camera* camera = playerCamera.get()) m_defaultCameraFOV = camera->fieldOfView;
    return m_defaultCameraFOV;
}

void kx_PlayerReferences::SetDefaultCameraFOV(float fov) {
    // The value is kept even without a camera, and DefaultCameraFOV then returns it without
    // reading the camera.
    m_defaultCameraFOV = fov;
    if (engine::Camera* camera = playerCamera.get()) camera->fieldOfView = fov;
}

std::int32_t kx_PlayerReferences::ViewID() const {
    const engine::net::NetworkView* view = networkView.get();
    // No view gives 0 here, while ActorNumber gives -1.
    return view ? view->viewId() : 0;
}

std::int32_t kx_PlayerReferences::ActorNumber() const {
    const engine::net::NetworkView* view = networkView.get();
    return view ? view->ownerActorNr() : -1;
}

}  // namespace Vantor
