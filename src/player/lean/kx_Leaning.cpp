/*
 * Puts one extra transform above the head and one above the weapon sway, then eases them toward a
 * lean pose each frame. Awake builds these points through SetUp; OnUpdate turns input into State,
 * State into targets and targets into the eased pose. The same easing factor drives the lean
 * amount on the player's network component, so the streamed value keeps pace with the camera.
 */
#include "player/lean/kx_Leaning.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/input/kx_GameInput.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/kx_WeaponSwayBase.h"

namespace Vantor {

using engine::Quaternion;
using engine::Vector3;

namespace {
// The zero local pose makes the point coincide with its parent, so inserting it adds no offset of
// its own. The parent must not be null, since its layer is read too.
engine::Transform* NewPoint(const char* name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(Vector3::zero());
    go->transform()->SetLocalRotation(Quaternion::identity());
    go->SetLayer(parent->gameObject()->layer());
    return go->transform();
}
}  // namespace

void kx_Leaning::Awake() {
    if (!isMine()) {
        SetEnabled(false);
        return;
    }
    kx_Behaviour::Awake();
    SetUp();
}

kx_PlayerReferences* kx_Leaning::Hub() {
    // The flag is set before the search, so the search runs once even if it finds nothing.
    // Controller() calls Hub() just to have this done.
    if (!looked_) {
        looked_ = true;
        engine::Transform* root = transform()->root();
        hub_ = root->GetComponent<kx_PlayerReferences>();
        controller_ = root->GetComponent<kx_FirstPersonController>();
    }
    return hub_.get();
}

kx_FirstPersonController* kx_Leaning::Controller() {
    Hub();
    return controller_.get();
}

void kx_Leaning::SetUp() {
    kx_FirstPersonController* controller = Controller();
    engine::Transform* cameraRoot = controller ? controller->CameraRoot.get() : nullptr;
    if (cameraRoot) {
        cameraPoint = NewPoint("Leaning Point", cameraRoot);
        if (engine::Transform* head = controller->headRoot.get()) head->SetParent(cameraPoint.get(), false);
    }
    kx_PlayerReferences* hub = Hub();
    kx_WeaponSwayBase* sway = hub ? hub->weaponSway.get() : nullptr;
    engine::Transform* swayTransform = sway ? sway->transform() : nullptr;
    // The point is created under the sway's present parent before the sway moves beneath it, which
    // leaves the point between the two.
    if (swayTransform && swayTransform->parent()) {
        weaponPoint = NewPoint("Weapon Leaning Point", swayTransform->parent());
        swayTransform->SetParent(weaponPoint.get(), false);
    }
}

void kx_Leaning::OnUpdate() {
    // While the gate is closed State keeps its last value, so a lean under way is held. With both
    // keys down, left wins.
    if (kx_GameInput::isGateOpen()) {
        if (kx_GameInput::LeanLeft(GameInputType::Hold))
            State = LeanState::Left;
        else if (kx_GameInput::LeanRight(GameInputType::Hold))
            State = LeanState::Right;
        else
            State = LeanState::None;
    }
    switch (State) {
        case LeanState::Left:
            targetAmount = -1;
            targetPos = Vector3(-Info.leaningOffset, 0, 0);
            targetRot = Quaternion::AngleAxis(Info.leaningAngle, Vector3::forward());
            break;
        case LeanState::Right:
            targetAmount = 1;
            targetPos = Vector3(Info.leaningOffset, 0, 0);
            targetRot = Quaternion::AngleAxis(-Info.leaningAngle, Vector3::forward());
            break;
        case LeanState::None:
            targetAmount = 0;
            targetPos = Vector3::zero();
            targetRot = Quaternion::identity();
            break;
    }
    // The share of the remaining way covered this frame. At speed 10 a frame of 0.02 s gives 0.2,
    // so a shift toward 0.15 goes 0, 0.03, 0.054. A frame of 0.15 s would give 1.5; the clamp to 1
    // lands on the target without overshoot.
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime() * Info.leanSpeed);
    if (engine::Transform* point = cameraPoint.get()) {
        point->SetLocalPosition(Vector3::Lerp(point->localPosition(), targetPos, k));
        point->SetLocalRotation(Quaternion::Lerp(point->localRotation(), targetRot, k));
        // The weapon copies the eased tilt but not the sideways shift.
        if (engine::Transform* weapon = weaponPoint.get()) weapon->SetLocalRotation(point->localRotation());
    }
    kx_PlayerReferences* hub = Hub();
    if (kx_PlayerNetwork* sync = hub ? hub->playerNetwork.get() : nullptr)
        sync->Leaning = engine::Mathf::Lerp(sync->Leaning, targetAmount, k);
}

}  // namespace Vantor
