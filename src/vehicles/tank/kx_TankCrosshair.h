#pragma once
// The tank's crosshairs on the HUD: one fixed on screen and one that tracks
// the point in front of the barrel. A scene singleton, found on first use.

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace engine::ui {
class RectTransform;
}

namespace Vantor::Runtime::Vehicles {

class kx_TankCrosshair : public engine::Behaviour {
public:
    enum class CrosshairType : int { Dynamic = 0, Fixed = 1, Both = 2 };

    engine::Ref<engine::ui::RectTransform> fixedCrosshairRect;
    engine::Ref<engine::ui::RectTransform> crosshairRect;
    engine::Vector3 followPosition;

    // The scene's crosshair (searched while missing, then cached), or null.
    static kx_TankCrosshair* Instance();

    void Start() override;
    void SetActive(bool active);
    void SetActive(CrosshairType type, bool active);
    void UpdatePosition(engine::Transform* aimTarget);
};

}  // namespace Vantor::Runtime::Vehicles
