#pragma once
// The kill camera: after the local player's death it observes the death or
// orbits the killer (the game data's camera type), kept out of walls by
// physics casts, and shows the kill cam card.

#include "foundation/config/kx_GameData.h"
#include "match/hud/kx_KillCamBase.h"
#include "platform/math/Vector2.h"

namespace Vantor {

class kx_GameManager;

class kx_KillCam : public kx_KillCamBase {
    KX_BEHAVIOUR(kx_KillCam)
public:
    using KillCameraType = Vantor::KillCameraType;

    engine::Ref<engine::Transform> target;
    float distance = 10;
    float distanceMax = 15;
    float distanceMin = 0.5f;
    float xSpeed = 120;
    float yMaxLimit = 80;
    float yMinLimit = -20;
    float ySpeed = 120;
    int layers = ~0;  // what the camera collides with
    float x = 0;      // orbit yaw
    float y = 0;      // orbit pitch
    engine::Ref<engine::Transform> CurrentTarget;
    engine::Ref<kx_GameManager> Manager;
    bool canManipulate = false;
    KillCameraType cameraType = KillCameraType::ObserveDeath;
    float _sensitivity = 1;
    bool _invertHorizontal = false;
    bool _invertVertical = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnLateUpdate() override;

    void SetActive(bool active) override;
    void SetTarget(const KillCamInfo& info) override;
    // Cycles through the game manager's other actors (next: +1, else -1, wrapping).
    void ChangeTarget(bool next);
    void SpectPlayer(engine::Transform* player);

    // One orbit step with the given pad input (already scaled by frame time).
    void Orbit(const engine::Vector2& input);
    // The angle wrapped into -360..360 and clamped to min..max.
    static float ClampAngle(float angle, float min, float max);

private:
    engine::Transform* FindTarget(const KillCamInfo& info) const;
    void PlaceBehind(engine::Transform& targetTransform);
    void ReadSettings();
    void OnLocalSpawn();
    static engine::Routine ZoomOut(engine::Ref<kx_KillCam> self);
    int targetIndex_ = 0;
};

}  // namespace Vantor
