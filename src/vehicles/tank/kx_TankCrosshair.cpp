/*
 * Shows, hides and moves the tank's crosshairs. Callers reach the scene's object through Instance,
 * switch one or both marks with SetActive, and call UpdatePosition repeatedly to ease the moving
 * mark towards its target on screen. Both marks are hidden at start, and an unassigned one is
 * skipped.
 */
#include "vehicles/tank/kx_TankCrosshair.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/camera/kx_VehicleCamera.h"

namespace Vantor::Runtime::Vehicles {

namespace {
// Each thread has its own cached reference, so a search on one thread does not fill the cache of
// another.
thread_local engine::Ref<kx_TankCrosshair> instance;

void Show(engine::ui::RectTransform* rect, bool active) {
    if (rect) rect->gameObject()->SetActive(active);
}
}  // namespace

kx_TankCrosshair* kx_TankCrosshair::Instance() {
    // Searched again while missing: a scene loaded later may bring one.
    if (!instance) instance = engine::FindObjectOfType<kx_TankCrosshair>(true);
    return instance.get();
}

void kx_TankCrosshair::Start() { SetActive(false); }

void kx_TankCrosshair::SetActive(bool active) {
    Show(crosshairRect.get(), active);
    Show(fixedCrosshairRect.get(), active);
}

void kx_TankCrosshair::SetActive(CrosshairType type, bool active) {
    if (type == CrosshairType::Dynamic || type == CrosshairType::Both) Show(crosshairRect.get(), active);
    if (type == CrosshairType::Fixed || type == CrosshairType::Both) Show(fixedCrosshairRect.get(), active);
}

void kx_TankCrosshair::UpdatePosition(engine::Transform* aimTarget) {
    const kx_VehicleCamera* vehicleCamera = kx_VehicleCamera::Instance();
    const engine::Camera* camera = vehicleCamera ? vehicleCamera->cameraRef.get() : nullptr;
    if (!aimTarget || !camera) return;
    followPosition = camera->WorldToScreenPoint(aimTarget->position());
    followPosition.z = 0;
    engine::ui::RectTransform* rect = crosshairRect.get();
    if (!rect) return;
    // The mark covers a share of the remaining distance: a frame of 0.02 seconds moves it 28
    // percent of the way. The clamp stops it from overshooting in frames longer than 1/14 second.
    const float t = std::clamp(engine::Time::smoothDeltaTime() * 14, 0.0f, 1.0f);
    // Both anchors go to the lower left corner, so that the anchored position counts from the same
    // corner as the screen point.
    rect->SetAnchors(engine::Vector2(0, 0), engine::Vector2(0, 0));
    const engine::Vector2 current = rect->anchoredPosition();
    const engine::Vector2 target(followPosition.x, followPosition.y);
    rect->SetAnchoredPosition(current + (target - current) * t);
}

}  // namespace Vantor::Runtime::Vehicles
