#pragma once
// Gives the first-person camera its life: a slow breathing sway (sniper
// scopes), a roll that follows turning and strafing, the weapon bob's
// rotation, and a pitch dip when the player lands. Works only while the
// cursor is locked (in play, menus closed).

#include "foundation/events/kx_Event.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "player/camera/kx_CameraMotionBase.h"
#include "player/camera/kx_CameraMotionSettings.h"

namespace Vantor {

class kx_CameraMotion : public kx_CameraMotionBase {
    KX_BEHAVIOUR(kx_CameraMotion)
public:
    kx_CameraMotionSettings motionSettings;
    bool wiggleMotion = true;
    bool breathingMotion = false;
    float m_breatingAmplitude = 0;
    float m_startBreathingTime = 0;
    engine::Vector3 breathRotation;  // Euler degrees: x pitch, y yaw, z roll
    float sideTilt = 0;
    engine::Quaternion rotationMotion = engine::Quaternion::identity();
    // The weapon bob's rotation; none (identity) until the bob supplies one.
    engine::Quaternion extraRotation = engine::Quaternion::identity();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void AddCameraRotation(const engine::Quaternion& rotation) override { extraRotation = rotation; }
    void SetActiveBreathing(bool active, float amplitude) override;
    // The landing dip (the impact amount is not used).
    void OnSmallImpact(float impact);

    void BreathingStep();
    void WiggleStep();

private:
    engine::Routine DownMotion();
    kx_ListenerId landListener_ = 0;
};

}  // namespace Vantor
