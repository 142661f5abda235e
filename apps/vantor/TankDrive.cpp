/*
 * Plays a scripted tank ride: it waits for a local player and a tank, moves the player to the
 * driver seat, then drives, aims, fires, switches the view and gets out. Update starts the
 * coroutine once and counts explosions from the moment the script has chosen its tank. The helpers
 * send each action as keys and mouse axis, or on mobile through the touch controls, so a press or
 * look that is begun has to be ended by its counterpart. The totals are logged once, at the
 * script's end or when the application quits, whichever comes first.
 */
#include "TankDrive.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "RunnerInput.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/pool/kx_MathUtility.h"
#include "platform/core/GameObject.h"
#include "platform/app/Display.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Format.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/seats/kx_VehicleSeatTrigger.h"
#include "vehicles/tank/kx_TankCannon.h"
#include "vehicles/tank/kx_TankController.h"
#include "vehicles/tank/kx_TankInteriorCamera.h"
#include "vehicles/tank/kx_TankTurret.h"
#include "weapons/projectiles/kx_ExplosionDamage.h"

using namespace engine;
namespace V = Vantor::Runtime::Vehicles;
using Vantor::Internal::Vehicles::LocalVehicleState;

namespace vantor {

namespace {

constexpr float kSettleSeconds = 2;
// Where the turret turns to: the top of the map's middle block.
const Vector3 kAimPoint(0, 2.5f, 0);

// Vehicles without a tank controller are passed over. The result is null when the map has no tank,
// which Update uses as its sign to keep waiting.
V::kx_VehicleManager* NearestTank(const Vector3& from) {
    V::kx_VehicleManager* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto* vehicle : FindObjectsOfType<V::kx_VehicleManager>())
        if (!vehicle->GetComponent<V::kx_TankController>()) {
            continue;
        } else if (const float d = Vector3::Distance(vehicle->transform()->position(), from); d < bestDistance) {
            best = vehicle;
            bestDistance = d;
        }
    return best;
}

InputSystem& Keys() { return Engine::Current().GetService<InputSystem>(); }

// The signed yaw in degrees from the view's heading to the aim point.
float YawToAim(const Transform& view) {
    // Both directions are flattened to the ground plane, so the height of the aim point and the
    // pitch of the view do not affect the angle.
    Vector3 forward = view.forward();
    forward.y = 0;
    Vector3 toward = kAimPoint - view.position();
    toward.y = 0;
    return Vantor::kx_MathUtility::AngleSigned(forward, toward, Vector3::up());
}

}  // namespace

TankDrive* TankDrive::Create() {
    GameObject* object = GameObject::Create("Tank Drive");
    // The object has to outlive scene loads, as it may be created before the map with the tank is
    // loaded.
    DontDestroyOnLoad(object);
    return object->AddComponent<TankDrive>();
}

void TankDrive::OnApplicationQuit() { Summary(); }

void TankDrive::CountExplosions() {
    // Refs of destroyed explosions are dropped first, so the list holds only live ones. An
    // explosion stays in the scene for many frames, and the list is what makes it count once.
    std::erase_if(explosions_, [](const Ref<GameObject>& r) { return !r; });
    for (auto* blast : FindObjectsOfType<Vantor::kx_ExplosionDamage>()) {
        GameObject* object = blast->gameObject();
        // A prefix test: "Tank Explosion(Clone)" passes, while a name with the words further in
        // does not.
        if (object->name().rfind("Tank Explosion", 0) != 0) continue;
        if (std::any_of(explosions_.begin(), explosions_.end(), [object](const Ref<GameObject>& r) { return r.get() == object; }))
            continue;
        explosions_.emplace_back(object);
        ++explosionCount_;
    }
}

void TankDrive::Summary() {
    if (summarised_) return;
    summarised_ = true;
    V::kx_VehicleManager* tank = tank_.get();
    const V::kx_TankCannon* cannon = tank ? tank->GetComponent<V::kx_TankCannon>() : nullptr;
    const V::kx_TankTurret* turret = tank ? tank->GetComponent<V::kx_TankTurret>() : nullptr;
    // Shells fired are the difference to the full load: with ammunition 30 and bulletLeft 26 it
    // reports 4. If the tank is gone, shells and yaw are reported as 0 but the explosion count is
    // kept.
    const int fired = cannon ? cannon->ammunition - cannon->bulletLeft : 0;
    const float yaw = turret && turret->turretPivot
                          ? Vantor::kx_MathUtility::WrapAngle(turret->turretPivot->localEulerAngles().y)
                          : 0.0f;
    Debug::Log("Tank: " + std::to_string(fired) + " shells fired, " + std::to_string(explosionCount_) +
               " explosions, turret yaw " + engine::math_detail::FormatFixed(yaw, 1));
}

void TankDrive::Update() {
    if (tank_) CountExplosions();
    if (started_) return;
    Vantor::kx_PlayerReferences* hub = Vantor::kx_Vantor::LocalPlayerReferences();
    if (!hub || !NearestTank(hub->Position())) return;
    // Set before the coroutine starts and never cleared, so a script that gives up early is not
    // tried again.
    started_ = true;
    StartCoroutine(Script(), "Script");
}

void TankDrive::Press(KeyCode key) { Keys().PressKey(key); }

void TankDrive::Throttle(bool on) {
    if (Vantor::kx_UtilityHelper::isMobile) {
        if (auto* touch = Vantor::kx_TouchHelper::Instance()) touch->OnVehicleVertical(on ? 1.0f : 0.0f);
        return;
    }
    const KeyCode forward = BoundKey("Forward", KeyCode::W);
    if (on) Keys().PressKey(forward); else Keys().ReleaseKey(forward);
}

void TankDrive::Fire(bool down) {
    if (Vantor::kx_UtilityHelper::isMobile) {
        // A touch on the fire button is a single click, so only the press acts and the release
        // does nothing.
        if (auto* touch = Vantor::kx_TouchHelper::Instance(); touch && down) touch->OnFireClicked();
        return;
    }
    const KeyCode fire = BoundKey("Fire", KeyCode::Mouse0);
    if (down) Keys().PressKey(fire); else Keys().ReleaseKey(fire);
}

void TankDrive::SwitchView(bool down) {
    if (Vantor::kx_UtilityHelper::isMobile) {
        // The phone's controls have no view switch in a tank: the script switches the turret itself.
        if (V::kx_VehicleManager* tank = tank_.get(); tank && down)
            if (auto* turret = tank->GetComponent<V::kx_TankTurret>()) turret->SwitchCameraView();
        return;
    }
    const KeyCode view = BoundKey("SwitchView", KeyCode::P);
    if (down) Keys().PressKey(view); else Keys().ReleaseKey(view);
}

void TankDrive::Look(float delta) {
    if (!Vantor::kx_UtilityHelper::isMobile) {
        Keys().OverrideAxis("Mouse X", delta);
        return;
    }
    // A finger dragged over the free upper middle of the screen (the look pad's).
    constexpr int kFinger = 7;
    // The first call only puts the finger down; movement starts with the next call, since a drag
    // needs a starting point.
    if (!touching_) {
        touching_ = true;
        finger_ = Vector2(static_cast<float>(Screen::width()) * 0.55f, static_cast<float>(Screen::height()) * 0.7f);
        Keys().BeginTouch(kFinger, finger_);
        return;
    }
    finger_.x += delta * 4;
    // Within 50 pixels of either edge the finger is lifted, and the next call starts a new drag.
    // At width 1000 and delta 1.5 it starts at 550, moves 6 pixels a call and lifts on the 67th
    // move, at 952.
    if (finger_.x < 50 || finger_.x > static_cast<float>(Screen::width()) - 50) {
        Keys().EndTouch(kFinger);
        touching_ = false;
        return;
    }
    Keys().MoveTouch(kFinger, finger_);
}

void TankDrive::EndLook() {
    Keys().ClearAxisOverride("Mouse X");
    // The id must be the same as kFinger in Look, or the touch would stay down.
    if (touching_) Keys().EndTouch(7);
    touching_ = false;
}

Routine TankDrive::Script() {
    Vantor::kx_PlayerReferences* hub = Vantor::kx_Vantor::LocalPlayerReferences();
    V::kx_VehicleManager* tank = hub ? NearestTank(hub->Position()) : nullptr;
    V::kx_VehicleSeatTrigger* driver = nullptr;
    if (tank)
        for (auto* t : tank->GetComponentsInChildren<V::kx_VehicleSeatTrigger>(true))
            if (t->seatTarget == V::kx_VehicleSeatTrigger::TriggerTarget::Driver) driver = t;
    if (!driver) {
        Debug::LogWarning("Tank: no tank with a driver seat on the map");
        co_return;
    }
    tank_ = tank;
    // The tank can be destroyed during any wait. The Ref then turns empty, so it is tested after
    // the waits before the tank is used.
    Ref<V::kx_VehicleManager> target(tank);
    co_await WaitForSeconds(kSettleSeconds);
    hub = Vantor::kx_Vantor::LocalPlayerReferences();
    if (!hub || !target) co_return;
    Vector3 door = driver->transform()->position();
    door.y = tank->transform()->position().y + 0.05f;
    hub->transform()->SetPosition(door);
    // The wait also ends when the tank is gone, as its state could then never change.
    WaitUntil inTrigger([target] { return !target || target->localVehicleState == LocalVehicleState::PlayerInTrigger; });
    co_await inTrigger;
    if (!target) co_return;
    const KeyCode interact = BoundKey("Interact", KeyCode::F);
    Press(interact);
    co_await NextFrame();
    Keys().ReleaseKey(interact);
    co_await NextFrame();
    if (!target || target->localVehicleState != LocalVehicleState::PlayerIn) {
        Debug::LogWarning("Tank: the player did not get into the driver seat");
        co_return;
    }
    Debug::Log("Tank: entered " + target->gameObject()->name() + " as driver");

    Throttle(true);
    co_await WaitForSeconds(5);
    Throttle(false);

    // Look input until the view (which the turret follows) faces the aim point: the view eases after the
    // input, so the script lets it settle and looks again.
    const float lookStart = Time::time();
    int settled = 0;
    // The view must stay within 2 degrees for 20 frames in a row, because one frame in range may
    // just be the view swinging past. After 10 seconds the script goes on with whatever aim it
    // has.
    while (target && Time::time() - lookStart < 10 && settled < 20) {
        const V::kx_VehicleCamera* camera = V::kx_VehicleCamera::Instance();
        const GameObject* eye = camera ? camera->cameraTransform.get() : nullptr;
        if (!eye) break;
        const float off = YawToAim(*eye->transform());
        if (std::fabs(off) < 2) {
            EndLook();
            ++settled;
        } else {
            settled = 0;
            // The input shrinks with the remaining angle: 10 degrees give 0.5, and from 30 degrees
            // on it is held at 1.5.
            Look(std::clamp(off * 0.05f, -1.5f, 1.5f));
        }
        co_await NextFrame();
    }
    // The loop can end by timeout or a missing camera with the look input still active, so it is
    // released here too.
    EndLook();
    co_await WaitForSeconds(2.5f);

    for (int shot = 0; shot < 4 && target; ++shot) {
        Fire(true);
        co_await NextFrame();
        Fire(false);
        co_await WaitForSeconds(1);
    }

    // The first switch goes to the other view and the second comes back, so the interior camera is
    // logged only after the first.
    for (int i = 0; i < 2 && target; ++i) {
        SwitchView(true);
        co_await NextFrame();
        SwitchView(false);
        co_await WaitForSeconds(1);
        if (i == 0 && target)
            if (const auto* turret = target->GetComponent<V::kx_TankTurret>(); turret && turret->interiorCamera)
                Debug::Log(std::string("Tank: interior camera ") + (turret->interiorCamera->IsActive() ? "on" : "off"));
    }
    // The last shells land (they are gone after 5 s at the latest).
    co_await WaitForSeconds(4);
    if (target && target->localVehicleState == LocalVehicleState::PlayerIn) {
        Press(interact);
        co_await NextFrame();
        Keys().ReleaseKey(interact);
    }
    co_await NextFrame();
    // Counted once more right before the summary, so explosions that appeared since the last
    // Update are included; those already listed are not counted twice.
    CountExplosions();
    Summary();
}

}  // namespace vantor
