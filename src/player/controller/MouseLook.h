#pragma once
// The look: turns the look pad's drag (and the gyroscope) into the yaw of the
// player body and the pitch of the head pivot, smoothed over a few frames,
// with the pitch clamped, an optional yaw clamp (vehicle seats), a tilt and
// a vertical offset on top of the camera (slides, recoil), camera-only
// turning (slides) and pointing at a direction (aim assist). Owned by the
// movement controller, which updates it at the end of each frame.

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "player/controller/MouseLookSettings.h"

namespace engine {
class Gyroscope;
class Transform;
}  // namespace engine

namespace Vantor {
class kx_PlayerReferences;
}

namespace Vantor::PlayerController {

class MouseLookBase {
public:
    virtual ~MouseLookBase() = default;
    virtual void Init(engine::Transform* character, engine::Transform* camera) = 0;
    virtual void UpdateLook(engine::Transform* character, engine::Transform* camera, engine::Transform* ladder) = 0;
    virtual void SetTiltAngle(float angle) = 0;
    virtual void ClampHorizontalRotation(float min, float max) = 0;
    virtual void UnClampHorizontal() = 0;
    virtual void SetVerticalOffset(float amount) = 0;
    virtual void CombineVerticalOffset() = 0;
};

class MouseLook : public MouseLookBase {
public:
    enum class GyroScopeType : int { AlwaysOn = 0, ScopeIn = 1 };

    bool clampVerticalRotation = true;
    float MinimumX = -90;
    float MaximumX = 90;
    bool isAiming = false;
    engine::Quaternion m_CharacterTargetRot = engine::Quaternion::identity();
    engine::Quaternion m_CameraTargetRot = engine::Quaternion::identity();
    bool InvertVertical = false;
    bool InvertHorizontal = false;
    float verticalRotation = 0;
    float horizontalRotation = 0;
    float sensitivity = 3;
    float aimSensitivity = 3;
    engine::Quaternion extraRotation = engine::Quaternion::identity();
    engine::Ref<engine::Transform> m_CameraTransform;
    engine::Ref<engine::Transform> m_CharacterBody;
    std::vector<float> rotArrayX;
    float rotAverageX = 0;
    std::vector<float> rotArrayY;
    float rotAverageY = 0;
    bool ClampHorizontal = false;
    engine::Vector2 horizontalClamp{-360, 360};
    engine::Ref<kx_PlayerReferences> playerReferences;
    std::shared_ptr<const Internal::Scriptables::MouseLookSettings> lookSettings;
    float tiltValue = 0;
    float tiltTarget = 0;
    float verticalOffset = 0;
    // The client's own gyroscope (engine input state), which lives as long as the client.
    engine::Gyroscope* gyroInput = nullptr;
    float gyroSensitivity = 1;
    float scopeGyroSensitivity = 1;
    engine::Vector2 gyroRotation;
    bool invertGyroVertical = false;
    bool invertGyroHorizontal = false;
    GyroScopeType _gyroScopeType = GyroScopeType::AlwaysOn;

    void Init(engine::Transform* character, engine::Transform* camera) override;
    void UpdateLook(engine::Transform* character, engine::Transform* camera, engine::Transform* ladder) override;
    void SetTiltAngle(float angle) override { tiltTarget = angle; }
    void ClampHorizontalRotation(float min, float max) override;
    void UnClampHorizontal() override { ClampHorizontal = false; }
    void SetVerticalOffset(float amount) override;
    void CombineVerticalOffset() override;

    // The per-frame tilt (first in the controller's look step).
    void Update();
    void FetchSettings();
    void OnAimChange(bool newAiming);
    void AdjustSensitivityBasedOnFOV();
    void UseOnlyCameraRotation() { m_onlyCameraTransform = true; }
    void PortBodyOrientationToCamera();
    void LookAt(const engine::Vector3& direction, bool extrapolate, float influence);
    engine::Quaternion ClampRotationAroundXAxis(const engine::Quaternion& q) const;

    bool GyroEnabled() const;
    float GyroSensitivity() const;
    // The head pivot's local pitch (0..360; small positive values look down).
    float VerticalAngle() const;
    float CurrentSensitivity() const { return m_currentSensitivity; }
    void SetCurrentSensitivity(float value) { m_currentSensitivity = value; }
    bool onlyCameraTransform() const { return m_onlyCameraTransform; }
    void SetOnlyCameraTransform(bool value) { m_onlyCameraTransform = value; }

private:
    // Appends to the window (keeping fewer than framesOfSmoothing values) and
    // folds the previous mean into the new one.
    float Smooth(std::vector<float>& window, float& mean, float value) const;
    const Internal::Scriptables::MouseLookSettings& Settings();

    float m_currentSensitivity = 3;
    bool m_onlyCameraTransform = false;
};

}  // namespace Vantor::PlayerController
