/*
 * Keeps two animators in step from one set of per-frame state: the first-person legs and, when the
 * settings ask for it, a shadow-only copy made from the same template. An update reads the
 * movement controller and the current gun, feeds the locomotion to both animators, then sends the
 * upper-body state to the shadow alone. Weapon changes choose CurrentGun on the shadow, and a shot
 * animates it through that choice, so firing does nothing until a weapon has been matched.
 * SetupLegs prepares the model by collapsing the upper body under a zero-scaled bone, which
 * SetupShadow undoes on its copy.
 */
#include "player/animation/kx_PlayerLegs.h"

#include <algorithm>
#include <cmath>

#include "foundation/events/kx_EventHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/QuaternionYaw.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "player/animation/kx_FPLegsSettings.h"
#include "player/animation/kx_PlayerShadowIK.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_NetworkGun.h"

namespace Vantor {

using engine::Vector3;

namespace {
constexpr const char* kParameters[] = {"BodyState",  "Vertical", "Horizontal", "Speed",  "Turn",
                                       "isGround",   "UpperState", "Move",     "GunType"};

// Set while the shadow is made from the legs model: the copy's own legs
// component stays idle (the original drives the shadow).
thread_local bool t_buildingShadow = false;

engine::Transform* SpineOf(engine::Animator* animator) {
    return animator ? animator->GetBoneTransform(engine::HumanBodyBones::Spine) : nullptr;
}

// A type without a case gives null, which OnFire takes as no animation to play.
const char* FireState(GunType type) {
    switch (type) {
        case GunType::Machinegun: return "RifleFire";
        case GunType::Pistol: return "PistolFire";
        case GunType::Burst: return "BurstFire";
        case GunType::Knife: return "FireKnife";
        case GunType::Launcher: return "LauncherFire";
        default: return nullptr;
    }
}
}  // namespace

// The result is cached once found; a failed search leaves the reference empty, so the next call
// searches again.
kx_PlayerReferences* kx_PlayerLegs::playerReferences() {
    if (!m_playerReferences) m_playerReferences = GetComponentInParent<kx_PlayerReferences>(true);
    return m_playerReferences.get();
}

// The shadow is known through its animator, so it counts as absent while shadowAnimator is empty.
engine::GameObject* kx_PlayerLegs::Shadow() const {
    engine::Animator* a = shadowAnimator.get();
    return a ? a->gameObject() : nullptr;
}

// Without a hub or a network view the answer is true, so a player outside a network session keeps
// its legs.
bool kx_PlayerLegs::IsOwners() {
    kx_PlayerReferences* hub = playerReferences();
    engine::net::NetworkView* view = hub ? hub->networkView.get() : nullptr;
    return !view || view->isMine();
}

// A name missing from the table is hashed on the spot, so an entry left out of kParameters costs
// time but still works.
int kx_PlayerLegs::Hash(const char* name) {
    auto it = animatorHashes.find(name);
    return it != animatorHashes.end() ? it->second : engine::Animator::StringToHash(name);
}

void kx_PlayerLegs::Awake() {
    // This test comes first so that the copy skips the set-up below. The member keeps the answer
    // after the build flag is lowered, for Start, OnEnable and OnUpdate to read.
    if (t_buildingShadow) {
        isShadowCopy_ = true;
        return;
    }
    if (!IsOwners()) {
        gameObject()->SetActive(false);
        return;
    }
    kx_Behaviour::Awake();
    m_Transform = transform();
    if (kx_PlayerReferences* hub = playerReferences()) PlayerRoot = hub->transform();
    // Starts the stored yaw at the root's present heading instead of its default.
    if (engine::Transform* root = PlayerRoot.get()) locomotion.lastYRotation = engine::EulerYaw(root->rotation());
    if (!m_animator) m_animator = GetComponent<engine::Animator>();
    for (const char* name : kParameters) animatorHashes[name] = engine::Animator::StringToHash(name);
}

// When the shadow is not wanted, shadowAnimator stays empty and the shadow steps elsewhere skip
// themselves.
void kx_PlayerLegs::Start() {
    if (isShadowCopy_) return;
    auto settings = kx_FPLegsSettings::Instance();
    if (IsOwners() && settings && settings->drawFPShadow) SetupShadow();
}

void kx_PlayerLegs::OnEnable() {
    if (isShadowCopy_) return;
    kx_Behaviour::OnEnable();
    // Removing before adding leaves one listener per event even if enabling runs twice in a row; a
    // doubled one would handle the same shot twice.
    kx_EventHandler::onChangeWeapon.RemoveAll(this);
    kx_EventHandler::onLocalPlayerFire.RemoveAll(this);
    kx_EventHandler::onChangeWeapon.Add(this, [this](int gunID) { OnChangeWeapon(gunID); });
    kx_EventHandler::onLocalPlayerFire.Add(this, [this](int gunID) { OnFire(gunID); });
}

// The listeners capture a bare pointer to this object, so they must be gone before it is. The base
// call is skipped for the shadow copy to mirror OnEnable.
void kx_PlayerLegs::OnDisable() {
    kx_EventHandler::onChangeWeapon.RemoveAll(this);
    kx_EventHandler::onLocalPlayerFire.RemoveAll(this);
    if (!isShadowCopy_) kx_Behaviour::OnDisable();
}

// Verification can turn a request to show into a hide, but not the reverse.
void kx_PlayerLegs::SetActive(bool active, bool localVerification) {
    if (localVerification && !IsOwners()) active = false;
    gameObject()->SetActive(active);
}

void kx_PlayerLegs::OnUpdate() {
    if (isShadowCopy_ || !m_animator) return;
    deltaTime = engine::Time::deltaTime();
    // Reading goes first, because the next two steps write out the fields it fills.
    ControllerRead();
    AnimationStep();
    UpperBodyStep();
}

// A missing controller or gun leaves the matching fields at their last values, so the animation
// holds its state instead of snapping to a default.
void kx_PlayerLegs::ControllerRead() {
    kx_PlayerReferences* hub = playerReferences();
    if (kx_FirstPersonControllerBase* controller = hub ? hub->firstPersonController.get() : nullptr) {
        BodyState = controller->State;
        IsGrounded = controller->isGrounded();
        Velocity = controller->Velocity();
    }
    if (kx_GunManager* guns = hub ? hub->gunManager.get() : nullptr)
        if (kx_Gun* gun = guns->CurrentGun.get()) FPState = gun->FPState;
    // The blend share grows with frame time: at smoothness 5 a 0.02 s frame gives 0.1, while a 0.3
    // s frame would give 1.5 and is clamped to 1, so a slow frame can't overshoot.
    const float b = std::clamp(engine::Time::deltaTime() * blendSmoothness, 0.0f, 1.0f);
    locomotion.Read(PlayerRoot.get(), Velocity, b, LocalVelocity, VelocityMagnitude);
}

void kx_PlayerLegs::AnimationStep() {
    engine::Animator* legs = m_animator.get();
    engine::Animator* shadow = shadowAnimator.get();
    if (BodyState != lastBodyState) {
        for (engine::Animator* a : {legs, shadow})
            if (a) kx_LocomotionParameters::PlayStateChange(*a, lastBodyState, BodyState);
        if (OnExitPlayerState(PlayerState::Dropping))
            if (engine::Transform* t = m_Transform.get()) t->SetLocalRotation(engine::Quaternion::identity());
        // Must come last in this block. Going from Dropping to Idle, OnExitPlayerState(Dropping)
        // is true while the two fields differ; once both read Idle it is false and the rotation
        // reset would be missed.
        lastBodyState = BodyState;
    }
    for (engine::Animator* a : {legs, shadow})
        if (a) locomotion.Write(*a, BodyState, IsGrounded);
}

void kx_PlayerLegs::UpperBodyStep() {
    engine::Animator* shadow = shadowAnimator.get();
    if (!shadow) return;
    // Aimed fire is sent as plain Firing, so the animator sees the same integer for both. The legs
    // get no such value because their upper body is collapsed.
    const PlayerFPState sent = FPState == PlayerFPState::FireAiming ? PlayerFPState::Firing : FPState;
    shadow->SetInteger(Hash("UpperState"), static_cast<int>(sent));
}

void kx_PlayerLegs::SetupShadow() {
    engine::Animator* legs = m_animator.get();
    // An existing shadow ends the call, so repeating it makes no second copy.
    if (!legs || Shadow()) return;
    engine::GameObject* clone = nullptr;
    {
        // The flag reaches an Awake that runs inside Instantiate on this thread. It is lowered
        // straight after, so legs created later set themselves up normally.
        t_buildingShadow = true;
        // The template is looked up by the name without its clone suffix: "Legs(Clone)" gives
        // "Legs". When the suffix is absent, find returns npos and the whole name is used.
        clone = engine::Templates::Instantiate(gameObject()->name().substr(0, gameObject()->name().find("(Clone)")),
                                               transform()->parent(), false);
        t_buildingShadow = false;
    }
    if (!clone) {
        engine::Debug::LogWarning("The legs model's template is unknown: no first-person shadow.");
        return;
    }
    std::string name = clone->name();
    // The suffix is 7 characters long, so "Legs(Clone)" becomes "LegsShadow"; a name without it
    // stays as it is.
    if (auto at = name.find("(Clone)"); at != std::string::npos) name.replace(at, 7, "Shadow");
    clone->SetName(name);
    clone->transform()->SetLocalPosition(transform()->localPosition());
    clone->transform()->SetLocalRotation(transform()->localRotation());
    // The copy's own legs component is idle: these legs drive the shadow.
    if (auto* copyLegs = clone->GetComponent<kx_PlayerLegs>()) engine::Destroy(copyLegs);
    engine::Animator* animator = clone->GetComponent<engine::Animator>();
    shadowAnimator = animator;
    // The shadow keeps the upper body: the collapsed bones come back.
    engine::Transform* spine = SpineOf(animator);
    // Index 0 is enough to check, since SetupLegs makes the collapsed bone the first child of the
    // spine.
    if (spine && spine->childCount() > 0 && spine->GetChild(0)->gameObject()->name() == kUpperBones) {
        engine::Transform* upper = spine->GetChild(0);
        // The scale has to return to one before the bones move out: they are reparented keeping
        // their world pose, and under a zero scale that pose is squashed to a point.
        upper->SetLocalScale(Vector3::one());
        while (upper->childCount() > 0) upper->GetChild(0)->SetParent(spine, true);
        engine::Destroy(upper->gameObject());
        // Switched off and on so that the copy's components are enabled afresh with the bones in
        // their final places.
        clone->SetActive(false);
        clone->SetActive(true);
    }
    for (engine::Renderer* r : clone->GetComponentsInChildren<engine::Renderer>(true))
        r->shadowCastingMode = engine::ShadowCastingMode::ShadowsOnly;
    // The shadow must keep moving while its model is out of view, unlike the legs, which stop
    // animating when culled.
    if (animator) animator->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
    auto* ik = clone->AddComponent<kx_PlayerShadowIK>();
    ik->playerLegs = this;
}

void kx_PlayerLegs::OnChangeWeapon(int gunID) {
    engine::GameObject* shadow = Shadow();
    if (!shadow) return;
    // The guns are gathered at the first weapon change. If neither a copied gun nor a built holder
    // is available, the holder stays empty and the next change tries again.
    if (!shadowWeaponHolder) {
        std::vector<kx_NetworkGun*> found = shadow->GetComponentsInChildren<kx_NetworkGun>(true);
        if (!found.empty())
            shadowWeaponHolder = found.front()->transform()->parent();
        else
            shadowWeaponHolder = BuildShadowWeapons();
        shadowWeapons.clear();
        if (engine::Transform* holder = shadowWeaponHolder.get())
            for (kx_NetworkGun* gun : holder->gameObject()->GetComponentsInChildren<kx_NetworkGun>(true))
                shadowWeapons.emplace_back(gun);
    }
    // Cleared before the search, so an id with no match leaves every shadow gun hidden and OnFire
    // silent.
    CurrentGun = nullptr;
    for (auto& entry : shadowWeapons) {
        kx_NetworkGun* gun = entry.get();
        if (!gun) continue;
        // Auto set-up is turned off before the chosen gun is activated below.
        gun->SetAutoSetup(false);
        gun->gameObject()->SetActive(false);
        if (gun->GetWeaponID() == gunID) CurrentGun = gun;
    }
    if (kx_NetworkGun* gun = CurrentGun.get()) {
        gun->gameObject()->SetActive(true);
        if (engine::Animator* a = shadowAnimator.get()) a->SetInteger(Hash("GunType"), static_cast<int>(gun->Info().Type));
    }
}

engine::Transform* kx_PlayerLegs::BuildShadowWeapons() {
    // The engine copies templates, not live objects: the holder is built anew
    // in the shadow's right hand, placed as the body's network-gun root sits
    // in the body's hand, with one copy of each of the body's network guns
    // (same first-person gun, same grip point), never set up on the body.
    kx_PlayerReferences* hub = playerReferences();
    kx_PlayerNetwork* sync = hub ? hub->playerNetwork.get() : nullptr;
    engine::Transform* root = sync ? sync->NetGunsRoot() : nullptr;
    engine::Animator* a = shadowAnimator.get();
    engine::Transform* hand = a ? a->GetBoneTransform(engine::HumanBodyBones::RightHand) : nullptr;
    // Both ends are needed to place the holder; returning null lets the caller try again later.
    if (!root || !hand) return nullptr;
    engine::GameObject* holder = engine::GameObject::Create(root->gameObject()->name());
    holder->transform()->SetParent(hand, false);
    holder->transform()->SetLocalPosition(root->localPosition());
    holder->transform()->SetLocalRotation(root->localRotation());
    for (auto& entry : sync->NetworkGuns) {
        kx_NetworkGun* source = entry.get();
        if (!source) continue;
        engine::GameObject* object = engine::GameObject::Create(source->gameObject()->name());
        // Switched off before the component is added, so the gun does not go live with its fields
        // still unfilled. OnChangeWeapon later activates the one that matches.
        object->SetActive(false);
        object->transform()->SetParent(holder->transform(), false);
        object->transform()->SetLocalPosition(source->transform()->localPosition());
        object->transform()->SetLocalRotation(source->transform()->localRotation());
        auto* gun = object->AddComponent<kx_NetworkGun>();
        gun->LocalGun = source->LocalGun.get();
        gun->useCustomPlayerAnimations = source->useCustomPlayerAnimations;
        gun->customUpperAnimationID = source->customUpperAnimationID;
        gun->customFireAnimationName = source->customFireAnimationName;
        // The local pose is reused straight under the new gun, which holds for a grip placed
        // directly under its source. A gun without a grip leaves LeftHandPosition empty.
        if (engine::Transform* grip = source->LeftHandPosition.get()) {
            engine::GameObject* leftHand = engine::GameObject::Create(grip->gameObject()->name());
            leftHand->transform()->SetParent(object->transform(), false);
            leftHand->transform()->SetLocalPosition(grip->localPosition());
            leftHand->transform()->SetLocalRotation(grip->localRotation());
            gun->LeftHandPosition = leftHand->transform();
        }
    }
    return holder->transform();
}

// The event's id is ignored in favour of CurrentGun. Playing layer 1 from time 0 restarts the
// animation at each shot, even if the last one is still running.
void kx_PlayerLegs::OnFire(int) {
    engine::Animator* shadow = shadowAnimator.get();
    kx_NetworkGun* gun = CurrentGun.get();
    if (!shadow || !gun) return;
    if (const char* state = FireState(gun->Info().Type)) shadow->Play(state, 1, 0.0f);
}

// Run this once per model. The bone collapse notices an earlier run, but the offset and tilt would
// add up: a second call makes them 0.6 back and 8 degrees.
void kx_PlayerLegs::SetupLegs() {
    engine::Animator* animator = m_animator ? m_animator.get() : GetComponent<engine::Animator>();
    if (!animator) {
        engine::Debug::LogWarning("The animator for the player legs has not been assigned and can't be found.");
        return;
    }
    m_animator = animator;
    engine::Transform* spine = SpineOf(animator);
    if (!spine) {
        engine::Debug::LogWarning("The upper chest bone has not been assigned and can't be found.");
        return;
    }
    bool collapsed = false;
    for (int i = 0; i < spine->childCount(); ++i)
        if (spine->GetChild(i)->gameObject()->name() == kUpperBones) collapsed = true;
    if (!collapsed) {
        engine::GameObject* upper = engine::GameObject::Create(kUpperBones);
        upper->transform()->SetParent(spine, false);
        // Being first matters to the loop, which takes index 1 until one child is left. With three
        // bones the spine holds four children, and three moves leave just the new bone.
        upper->transform()->SetAsFirstSibling();
        while (spine->childCount() > 1) spine->GetChild(1)->SetParent(upper->transform(), true);
        // Scaled after the bones have moved in, since keeping their world pose under a zero-scaled
        // parent could not work.
        upper->transform()->SetLocalScale(Vector3::zero());
    }
    transform()->SetLocalPosition(transform()->localPosition() - transform()->forward() * 0.3f);
    Vector3 euler = transform()->localEulerAngles();
    euler.x -= 4;
    transform()->SetLocalEulerAngles(euler);
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true))
        r->shadowCastingMode = engine::ShadowCastingMode::Off;
    animator->cullingMode = engine::AnimatorCullingMode::CullCompletely;
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true)) engine::Destroy(rb);
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) engine::Destroy(c);
    // Strips what the model doesn't need for animation. Network guns are spared because
    // OnChangeWeapon looks for them in the shadow before building its own.
    for (engine::Behaviour* b : GetComponentsInChildren<engine::Behaviour>(true)) {
        if (b == this || dynamic_cast<engine::Animator*>(b) || dynamic_cast<kx_NetworkGun*>(b)) continue;
        engine::Destroy(b);
    }
}

}  // namespace Vantor
