/*
 * Drives the nearest car by script and reports how it went. Update waits until the local player
 * and a car exist, then starts Script once, which gets the player in and either drives a short
 * route or hands over to Crash. Meanwhile the enter and exit events switch the measuring in Update
 * on and off, and it collects distance, top speed, gear and health. Summary prints those values
 * once, whether Crash or the end of the application asks first.
 */
#include "VehicleDrive.h"

#include <algorithm>
#include <limits>

#include "RunnerInput.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Format.h"
#include "player/input/kx_InputData.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/car/kx_CarController.h"
#include "vehicles/kx_VehicleCollision.h"
#include "vehicles/kx_VehicleHealth.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/seats/kx_VehicleEvents.h"
#include "vehicles/seats/kx_VehicleSeatTrigger.h"

using namespace engine;
namespace V = Vantor::Runtime::Vehicles;

namespace vantor {

namespace {

constexpr float kSettleSeconds = 2;

// Only vehicles with a car controller count, so others are passed over even when closer. Null when
// there is no car.
V::kx_VehicleManager* NearestCar(const Vector3& from) {
    V::kx_VehicleManager* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto* car : FindObjectsOfType<V::kx_VehicleManager>())
        if (!car->GetComponent<V::kx_CarController>()) {
            continue;
        } else if (const float d = Vector3::Distance(car->transform()->position(), from); d < bestDistance) {
            best = car;
            bestDistance = d;
        }
    return best;
}

}  // namespace

VehicleDrive* VehicleDrive::Create(bool crash) {
    GameObject* object = GameObject::Create("Vehicle Drive");
    DontDestroyOnLoad(object);
    auto* drive = object->AddComponent<VehicleDrive>();
    drive->crash_ = crash;
    return drive;
}

void VehicleDrive::OnApplicationQuit() { Summary(); }

void VehicleDrive::Summary() {
    // Crash calls this before quitting and OnApplicationQuit calls it again; the flag keeps the
    // line from being printed twice.
    if (summarised_) return;
    summarised_ = true;
    // Health is read afresh while the car exists. Once it is gone the last value seen is used, and
    // a negative one prints as "none".
    if (V::kx_VehicleManager* car = car_.get())
        if (const V::kx_VehicleHealth* health = car->VehicleHealth()) health_ = health->CurrentHealth;
    Debug::Log("Vehicle: top speed " + engine::math_detail::FormatFixed(topSpeed_, 1) + " km/h, gear " +
               std::to_string(topGear_) + ", health " +
               (health_ >= 0 ? engine::math_detail::FormatFixed(health_, 1) : std::string("none")));
}

void VehicleDrive::OnEnable() {
    // Registered under this object, which the handlers capture. OnDisable removes them by the same
    // key, so they cannot be called for a driver that is gone.
    V::kx_VehicleEvents::onLocalEnterInVehicle.Add(this, [this](V::kx_VehicleManager* car) {
        if (!car || car->localVehicleState != Vantor::Internal::Vehicles::LocalVehicleState::PlayerIn) return;
        car_ = car;
        inside_ = true;
        if (const V::kx_VehicleHealth* health = car->VehicleHealth()) health_ = health->CurrentHealth;
        // The distance starts from here; with an older position the first Update would add the
        // jump to the car as distance driven.
        last_ = car->transform()->position();
        driven_ = 0;
        Debug::Log("Vehicle: entered " + car->gameObject()->name() + " as driver");
    });
    V::kx_VehicleEvents::onLocalExitInVehicle.Add(this, [this](V::kx_VehicleManager* car) {
        // Leaving some other vehicle, or an exit without a recorded entry, does not end the
        // measurement.
        if (!inside_ || !car || car != car_.get()) return;
        inside_ = false;
        const Vector3 at = car->transform()->position();
        Debug::Log("Vehicle: left " + car->gameObject()->name() + " at " + engine::math_detail::FormatTuple({at.x, at.y, at.z}, 1) + ", " +
                   engine::math_detail::FormatFixed(driven_, 1) + " m driven");
    });
}

void VehicleDrive::OnDisable() {
    V::kx_VehicleEvents::onLocalEnterInVehicle.RemoveAll(this);
    V::kx_VehicleEvents::onLocalExitInVehicle.RemoveAll(this);
}

void VehicleDrive::Update() {
    if (inside_)
        if (V::kx_VehicleManager* car = car_.get()) {
            const Vector3 at = car->transform()->position();
            // Adds up the movement of each frame, so it is the length of the route and not the
            // distance from the start: 10 m out and 10 m back give 20.
            driven_ += Vector3::Distance(at, last_);
            last_ = at;
            if (const Rigidbody* body = car->rigidbody.get())
                topSpeed_ = std::max(topSpeed_, body->velocity().magnitude() * V::kx_CarController::kKphPerMs);
            if (const auto* model = car->GetComponent<V::kx_CarController>()) topGear_ = std::max(topGear_, model->m_GearNum);
            if (const V::kx_VehicleHealth* health = car->VehicleHealth()) health_ = health->CurrentHealth;
        }
    // Measuring above goes on for the whole run, while the part below happens once. It is tried
    // each frame until both the player and a car are there.
    if (started_) return;
    Vantor::kx_PlayerReferences* hub = Vantor::kx_Vantor::LocalPlayerReferences();
    if (!hub || !NearestCar(hub->Position())) return;
    started_ = true;
    StartCoroutine(Script(), "Script");
}

void VehicleDrive::PressInteract(bool down) {
    InputSystem& input = Engine::Current().GetService<InputSystem>();
    const KeyCode key = BoundKey("Interact", KeyCode::F);
    if (down)
        input.PressKey(key);
    else
        input.ReleaseKey(key);
}

// The touch control receives the value itself. A key is only down or up, so there 0.3 and 1 do the
// same, and 0 releases it.
void VehicleDrive::Throttle(float value) {
    if (Vantor::kx_UtilityHelper::isMobile) {
        if (auto* touch = Vantor::kx_TouchHelper::Instance()) touch->OnVehicleVertical(value);
        return;
    }
    InputSystem& input = Engine::Current().GetService<InputSystem>();
    const KeyCode key = BoundKey("Forward", KeyCode::W);
    if (value > 0) input.PressKey(key); else input.ReleaseKey(key);
}

// With keys only a right turn is possible: a positive value holds the key, anything else lets it
// go.
void VehicleDrive::Steer(float value) {
    if (Vantor::kx_UtilityHelper::isMobile) {
        if (auto* touch = Vantor::kx_TouchHelper::Instance()) touch->OnVehicleHorizontal(value);
        return;
    }
    InputSystem& input = Engine::Current().GetService<InputSystem>();
    const KeyCode key = BoundKey("Right", KeyCode::D);
    if (value > 0) input.PressKey(key); else input.ReleaseKey(key);
}

Routine VehicleDrive::Script() {
    Vantor::kx_PlayerReferences* hub = Vantor::kx_Vantor::LocalPlayerReferences();
    V::kx_VehicleManager* car = hub ? NearestCar(hub->Position()) : nullptr;
    V::kx_VehicleSeatTrigger* driver = nullptr;
    if (car)
        for (auto* t : car->GetComponentsInChildren<V::kx_VehicleSeatTrigger>(true))
            if (t->seatTarget == V::kx_VehicleSeatTrigger::TriggerTarget::Driver) driver = t;
    if (!driver) {
        Debug::LogWarning("Vehicle: no car with a driver seat near the local player");
        co_return;
    }
    // The handle is what can be tested after each wait, since the car may be destroyed while the
    // coroutine is suspended.
    Ref<V::kx_VehicleManager> target(car);
    // The match settles the player's team and slot first (a team write would get the player out again).
    co_await WaitForSeconds(kSettleSeconds);
    // Fetched again because the player found before the wait may have been replaced in those two
    // seconds.
    hub = Vantor::kx_Vantor::LocalPlayerReferences();
    if (!hub || !target) co_return;
    Vector3 door = driver->transform()->position();
    // The trigger's own height is dropped in favour of just above the car's origin: with the car
    // at y 1.2 the player is placed at 1.25.
    door.y = car->transform()->position().y + 0.05f;
    hub->transform()->SetPosition(door);
    // Named first: a lambda holding a handle must not be a temporary of the co_await (see Routine.h).
    WaitUntil inTrigger([target] {
        // A destroyed car also ends the wait, otherwise it would never finish. That is why target
        // is tested again right after it.
        return !target || target->localVehicleState == Vantor::Internal::Vehicles::LocalVehicleState::PlayerInTrigger;
    });
    co_await inTrigger;
    if (!target) co_return;
    PressInteract(true);
    // The key stays down across a frame so that code reading input once per frame can see the
    // press before the release.
    co_await NextFrame();
    PressInteract(false);
    co_await NextFrame();
    if (crash_) {
        StartCoroutine(Crash(target), "Crash");
        co_return;
    }
    // The throttle is held for nine seconds in all: six straight ahead and three more while
    // steering right.
    Throttle(1);
    co_await WaitForSeconds(6);
    Steer(1);
    co_await WaitForSeconds(3);
    Steer(0);
    Throttle(0);
    co_await WaitForSeconds(0.5f);
    // Interact also serves to get in, so it is pressed for leaving only while the player is still
    // in the car.
    if (target && target->localVehicleState == Vantor::Internal::Vehicles::LocalVehicleState::PlayerIn) {
        PressInteract(true);
        co_await NextFrame();
        PressInteract(false);
    }
}

Routine VehicleDrive::Crash(Ref<V::kx_VehicleManager> target) {
    constexpr float kMostSeconds = 20;
    V::kx_VehicleCollision* impacts = target ? target->GetComponent<V::kx_VehicleCollision>() : nullptr;
    if (!impacts) {
        Debug::LogWarning("Vehicle: the car reports no impacts; no crash");
        Application::Quit(0);
        co_return;
    }
    Ref<V::kx_VehicleCollision> watch(impacts);
    // Only impacts after this count end the drive: with 2 already reported, the third one does.
    const int before = impacts->ImpactsReported;
    Debug::Log("Vehicle: full throttle toward the outer wall ahead");
    Throttle(1);
    // The wait ends at a new impact, when the collision component is gone, or after 20 s of game
    // time. The throttle is released in all three cases.
    const float start = Time::time();
    while (watch && watch->ImpactsReported == before && Time::time() - start < kMostSeconds) co_await NextFrame();
    Throttle(0);
    if (watch && watch->ImpactsReported > before) {
        const V::kx_VehicleHealth* health = target ? target->VehicleHealth() : nullptr;
        Debug::Log("Vehicle: crashed at " + engine::math_detail::FormatFixed(topSpeed_, 1) + " km/h, impact damage " +
                   std::to_string(watch->LastImpactDamage) + " (health " +
                   (health ? engine::math_detail::FormatFixed(health->CurrentHealth, 1) : std::string("none")) + ")");
    } else {
        Debug::LogWarning("Vehicle: no impact within " + engine::math_detail::FormatFixed(kMostSeconds, 0) + " s");
    }
    // Long enough for the damage to come back from the room.
    co_await WaitForSeconds(0.5f);
    // Printed before quitting, after the pause has given the health value time to change.
    Summary();
    Application::Quit(0);
}

}  // namespace vantor
