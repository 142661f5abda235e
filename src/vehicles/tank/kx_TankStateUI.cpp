/*
 * Computes the signed heading between the view and the hull and writes it as the rotation of a HUD
 * icon. SetupTank supplies both transforms and must be called again when the view changes; until
 * both exist, UpdateUI does nothing.
 */
#include "vehicles/tank/kx_TankStateUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/camera/kx_VehicleCamera.h"

namespace Vantor::Runtime::Vehicles {

namespace {
thread_local engine::Ref<kx_TankStateUI> instance;
}  // namespace

kx_TankStateUI* kx_TankStateUI::Instance() {
    // Searched again while missing: a scene loaded later may bring one.
    if (!instance) instance = engine::FindObjectOfType<kx_TankStateUI>(true);
    return instance.get();
}

engine::Transform* kx_TankStateUI::VehicleCameraView() {
    kx_VehicleCamera* camera = kx_VehicleCamera::Instance();
    if (!camera) return nullptr;
    engine::GameObject* object = camera->cameraTransform.get();
    return object ? object->transform() : camera->transform();
}

void kx_TankStateUI::SetupTank(engine::Transform* viewTransform, engine::Transform* baseTransform) {
    view = viewTransform;
    tankBase = baseTransform;
}

void kx_TankStateUI::SetActive(bool active) {
    if (engine::GameObject* c = content.get()) c->SetActive(active);
}

void kx_TankStateUI::UpdateUI() {
    const engine::Transform* v = view.get();
    const engine::Transform* b = tankBase.get();
    if (!v || !b) return;
    viewForward = v->forward();
    // Flattened so that only the heading counts and neither a tilted view nor a slope turns the
    // icon.
    viewForward.y = 0;
    baseForward = b->forward();
    baseForward.y = 0;
    // Angle has no sign, so the cross product supplies the side. With the view along +z and the
    // hull along +x, the cross product's y is 1, a stays 90 and the icon's z becomes -90.
    float a = engine::Vector3::Angle(viewForward, baseForward);
    if (engine::Vector3::Cross(viewForward, baseForward).y < 0) a = -a;
    engine::ui::RectTransform* icon = tankBaseIconRect.get();
    if (!icon) return;
    engine::Transform* t = icon->transform();
    const engine::Vector3 euler = t->eulerAngles();
    t->SetEulerAngles(engine::Vector3(euler.x, euler.y, -a));
}

}  // namespace Vantor::Runtime::Vehicles
