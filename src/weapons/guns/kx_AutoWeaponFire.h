#pragma once
// The auto-fire aid: pulls the trigger once the crosshair has rested on an
// enemy for a while, with a progress bar while it waits. One per scene.

#include "foundation/config/kx_GunInfo.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class Camera;
namespace ui {
class Image;
}
}  // namespace engine

namespace Vantor {

class kx_AutoWeaponFire : public kx_NetworkHelper {
public:
    float WaitToFireTime = 1;
    float ViewRange = 50;
    float SniperRangeMultiplier = 3;
    engine::Ref<engine::GameObject> BarUI;
    engine::Ref<engine::ui::Image> BarImage;
    engine::Ref<engine::Camera> PlayerCamera;
    engine::RaycastHit Ray;
    bool HitSome = false;
    float waitTime = 0;
    kx_GunInfo ActualGun;
    bool hasGun = false;
    float LastOverTime = 0;

    // The scene's component (searched once and cached), or null.
    static kx_AutoWeaponFire* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Whether to pull the trigger this frame.
    bool Fire();

private:
    void Reset();
    void ShowBar(bool show, float fill);
    void OnLocalSpawn();
    void OnLocalDeath();
    void OnChangeWeapon(int gunID);
    // Whether the hit object is on the local player's side (never in one-team modes).
    bool IsFriendly(engine::GameObject* hitObject);
};

}  // namespace Vantor
