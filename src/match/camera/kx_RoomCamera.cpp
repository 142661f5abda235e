/*
 * Moves the room camera in one of two ways, chosen each frame by currentCameraMode. Map preview
 * turns the camera about one axis; spectator mode sets its rotation from the look pad and its
 * position from the stick. Awake records the starting local pose, which ResetCamera restores along
 * with preview mode. BlockSelfMovement stops the motion in both modes.
 */
#include "match/camera/kx_RoomCamera.h"

#include <algorithm>

#include "match/hud/kx_PauseMenuBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "player/input/KorvaneJoystick.h"
#include "player/input/kx_TouchHelper.h"
#include "player/input/kx_TouchPad.h"

namespace Vantor {

using engine::Quaternion;
using engine::Vector3;

void kx_RoomCamera::Awake() {
    m_Transform = transform();
    origiRotation = transform()->localRotation();
    originPosition = transform()->localPosition();
    Joystick = engine::FindObjectOfType<KorvaneJoystick>(true);
}

void kx_RoomCamera::OnEnable() {
    // The room camera takes over the view at once, before it renders its first frame.
    if (engine::Camera* camera = GetCamera(); camera && camera->isActiveAndEnabled()) engine::Camera::SetupCurrent(camera);
    m_Transform = transform();
}

void kx_RoomCamera::Update() {
    const float dt = engine::Time::deltaTime();
    if (currentCameraMode == CameraMode::Spectator) {
        // Asked every frame, so the touch controls come back by themselves once the pause menu has
        // closed.
        if (kx_TouchHelper* touch = kx_TouchHelper::Instance();
            touch && !touch->isCanvasEnabled() && !kx_PauseMenuBase::IsMenuOpen())
            touch->EnableControlCanvas();
        SpectatorFlight(dt);
        return;
    }
    if (BlockSelfMovement || !autoRotation || rotationDirection == None) return;
    // Z and X are matched by name and any other value, Y included, turns about the up axis.
    const Vector3 axis = rotationDirection == Z ? Vector3::forward() : rotationDirection == X ? Vector3::right()
                                                                                               : Vector3::up();
    // The step is multiplied on the right, so the turn is about the camera's own axis. At 4
    // degrees per second, a frame of 0.02 s adds 0.08 degrees.
    transform()->SetLocalRotation(transform()->localRotation() * Quaternion::AngleAxis(rotationSpeed * dt, axis));
}

void kx_RoomCamera::SpectatorFlight(float dt) {
    if (BlockSelfMovement) return;
    engine::Vector2 look;
    if (const kx_TouchPad* pad = kx_TouchPad::Instance()) look = pad->GetInput(cameraSensitivity);
    rotationX += look.x * dt;
    // Pitch stops at straight up or down, so the view cannot tip over backwards: 85 plus a step of
    // 10 gives 90, not 95. Yaw has no limit.
    rotationY = std::clamp(rotationY + look.y * dt, -90.0f, 90.0f);
    engine::Transform* t = transform();
    // Rebuilt from the two stored angles instead of adding to the old rotation, so no roll builds
    // up. Yaw is the outer factor, which keeps turning sideways level while the view is pitched.
    t->SetLocalRotation(Quaternion::AngleAxis(rotationX, Vector3::up()) * Quaternion::AngleAxis(rotationY, Vector3::left()));
    // The stick is looked for again while none is held. Until one is found the camera can look
    // around but not move.
    if (!Joystick) Joystick = engine::FindObjectOfType<KorvaneJoystick>(true);
    const KorvaneJoystick* stick = Joystick.get();
    if (!stick) return;
    // The rotation is already applied, so flight follows the new view direction, climbing when it
    // looks up. Half stick at speed 10 over 0.02 s moves 0.1 units.
    t->SetPosition(t->position() + t->forward() * (normalMoveSpeed * stick->Vertical() * dt));
    t->SetPosition(t->position() + t->right() * (normalMoveSpeed * stick->Horizontal() * dt));
}

void kx_RoomCamera::SetActive(bool active) { gameObject()->SetActive(active); }

void kx_RoomCamera::ResetCamera() {
    currentCameraMode = CameraMode::MapPreview;
    transform()->SetLocalRotation(origiRotation);
    transform()->SetLocalPosition(originPosition);
}

}  // namespace Vantor
