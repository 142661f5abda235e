/*
 * Chooses what to look at after a death, places the camera behind it and turns pad input into an
 * orbit around it. SetTarget resolves the info through FindTarget, shows the card and calls
 * PlaceBehind; from then on OnLateUpdate passes the pad's input to Orbit. All of them share
 * target, while yaw x and pitch y carry the orbit from frame to frame. ZoomOut, started by Start
 * when a target is already set, writes its final angles into x and y so that the orbit goes on
 * from there. A local spawn clears the target and deactivates the object.
 */
#include "match/hud/killcam/kx_KillCam.h"

#include <cmath>
#include <exception>

#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/killcam/kx_KillCamUIBase.h"
#include "platform/physics/Physics.h"
#include "player/input/kx_TouchPad.h"

namespace Vantor {

using engine::Vector3;

// Expects min and max within one turn. With limits -20..80, 725 becomes 365, then 5, and is kept;
// -450 becomes -90 and is clamped to -20.
float kx_KillCam::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    angle = std::fmod(angle, 360.0f);  // far outside one turn (huge input)
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

void kx_KillCam::OnEnable() {
    kx_KillCamBase::OnEnable();
    kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnLocalSpawn(); });
}

void kx_KillCam::OnDisable() {
    kx_EventHandler::onLocalPlayerSpawn.RemoveAll(this);
    kx_KillCamBase::OnDisable();
}

void kx_KillCam::Start() {
    transform()->SetParent(nullptr, true);
    Manager = kx_GameManager::Instance();
    if (const kx_GameData* data = kx_GameData::Instance()) cameraType = data->killCameraType;
    if (engine::Transform* t = target.get()) {
        transform()->LookAt(t->position());
        StartCoroutine(ZoomOut(engine::Ref<kx_KillCam>(this)));
    }
    ReadSettings();
}

// The fields' current values serve as the defaults for absent settings. Only Start calls this, so
// a setting changed later does not reach a camera that has already started.
void kx_KillCam::ReadSettings() {
    if (const kx_RuntimeSettingsProfile* settings = kx_Vantor::Settings()) {
        _sensitivity = settings->GetFloat("Sensitivity", _sensitivity);
        _invertHorizontal = settings->GetBool("MouseH Invert", _invertHorizontal);
        _invertVertical = settings->GetBool("MouseV Invert", _invertVertical);
    }
}

// Pulls the camera 3 units straight back while it keeps facing the target. At 1.25 per second this
// takes about 0.8 seconds. It holds a Ref because the camera or its target may go away between two
// frames, so both are checked again on each pass.
engine::Routine kx_KillCam::ZoomOut(engine::Ref<kx_KillCam> self) {
    const Vector3 back = -self->transform()->forward() * 3.0f;
    const Vector3 from = self->transform()->position();
    for (float t = 0; t < 1;) {
        t += 1.25f * engine::Time::deltaTime();
        if (!self || !self->target) co_return;
        self->transform()->SetPosition(Vector3::Lerp(from, from + back, t));
        self->transform()->LookAt(self->target->position());
        co_await engine::NextFrame();
    }
    if (!self) co_return;
    const Vector3 angles = self->transform()->eulerAngles();
    self->x = angles.y;
    // Pitch is compared with limits such as -20..80, so a reading in the upper half turn is made
    // negative: 350 becomes -10.
    self->y = angles.x > 180 ? angles.x - 360 : angles.x;
}

// Tries the sources in order and returns the first hit. The given Target wins when the death is
// observed or no name is known; a death by one's own hand uses the fallback; otherwise the name is
// looked up among scene objects, then among the game manager's actors. The fallback comes last,
// and only for the orbiting type.
engine::Transform* kx_KillCam::FindTarget(const KillCamInfo& info) const {
    // Asks the game data directly because the trigger calls SetTarget before it activates the
    // camera, when Start may not yet have filled cameraType.
    const KillCameraType type = kx_GameData::Instance() ? kx_GameData::Instance()->killCameraType : cameraType;
    if (info.Target && (type == KillCameraType::ObserveDeath || info.TargetName.empty())) return info.Target.get();
    if (info.TargetName == kx_RoomNetwork::NickName()) {
        if (info.FallbackTarget) return info.FallbackTarget.get();
    } else if (!info.TargetName.empty()) {
        if (engine::GameObject* named = engine::GameObject::Find(info.TargetName)) return named->transform();
    }
    if (kx_GameManager* gm = Manager ? Manager.get() : kx_GameManager::Instance())
        if (std::shared_ptr<VantorPlayer> actor = gm->FindActor(info.TargetName); actor && actor->Actor)
            return actor->Actor.get();
    if (type == KillCameraType::OrbitTarget && info.FallbackTarget) return info.FallbackTarget.get();
    return nullptr;
}

void kx_KillCam::SetTarget(const KillCamInfo& info) {
    engine::Transform* found = FindTarget(info);
    // An unresolved target leaves the previous target, position and card as they were.
    if (!found) {
        engine::Debug::LogWarning("Couldn't found the kill cam target '" + info.TargetName + "'.");
        return;
    }
    target = found;
    CurrentTarget = found;
    canManipulate = true;
    if (kx_KillCamUIBase* card = kx_KillCamUIBase::Instance()) {
        // An error in the card is logged here so that the camera is still placed below.
        try {
            card->Show(info);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Kill cam show failed: ") + e.what());
        }
    }
    PlaceBehind(*found);
}

// Starts 1.5 above and 2.5 behind the target, then corrects for obstacles and ground, and finally
// looks at a point 0.25 above the target's origin.
void kx_KillCam::PlaceBehind(engine::Transform& t) {
    const Vector3 origin = t.position();
    Vector3 position = origin + Vector3::up() * 1.5f - t.forward() * 2.5f;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, -t.forward(), hit, 2.5f, layers))
        position = Vector3::Lerp(position, hit.point, 0.2f);
    // The probe starts 0.4 higher so that it can still find ground lying slightly above the chosen
    // spot. The camera is kept at least 0.1 over that ground; with none below, it stays 1.5 above
    // the target's origin.
    if (engine::Physics::Raycast(position + Vector3::up() * 0.4f, Vector3::down(), hit, engine::Physics::kInfinity, layers)) {
        if (position.y < hit.point.y + 0.1f) position.y = hit.point.y + 0.1f;
    } else {
        position.y = origin.y + 1.5f;
    }
    transform()->SetPosition(position);
    transform()->LookAt(origin + Vector3::up() * 0.25f);
}

void kx_KillCam::Orbit(const engine::Vector2& input) {
    engine::Transform* t = target.get();
    if (!t) return;
    float d = distance;
    const Vector3 pivot = t->position();
    const Vector3 toCamera = transform()->position() - pivot;
    engine::RaycastHit hit;
    if (toCamera.sqrMagnitude() > 1e-6f &&
        engine::Physics::SphereCast(pivot, 0.2f, toCamera.normalized(), hit, distance, layers))
        d = hit.distance - 0.21f;
    const float h = (_invertHorizontal ? -input.x : input.x) * _sensitivity;
    const float v = (_invertVertical ? -input.y : input.y) * _sensitivity;
    // Yaw steps grow with the distance while pitch steps do not: at distance 10 an input of 1
    // turns yaw by 0.2 degrees and pitch by 0.02.
    x = std::fmod(x + h * d * 0.02f, 360.0f);
    y = ClampAngle(y - v * 0.02f, yMinLimit, yMaxLimit);
    const engine::Quaternion rotation = engine::Quaternion::Euler(y, x, 0);
    transform()->SetRotation(rotation);
    transform()->SetPosition(pivot + Vector3(0, 1, 0) + rotation * Vector3(0, 0, -d));
}

void kx_KillCam::OnLateUpdate() {
    if (!target) return;
    // Zombie mode orbits whatever the camera type and even before SetTarget has set canManipulate.
    const bool zombies = GetGameModeUpdated() == GameMode::ZM;
    if (!((canManipulate && cameraType == KillCameraType::OrbitTarget) || zombies)) return;
    const kx_TouchPad* pad = kx_TouchPad::Instance();
    // Orbit also runs with zero input, so the camera keeps following a moving target when no pad
    // exists.
    Orbit(pad ? pad->GetInput(1) : engine::Vector2(0, 0));
}

void kx_KillCam::ChangeTarget(bool next) {
    kx_GameManager* gm = Manager ? Manager.get() : kx_GameManager::Instance();
    if (!gm || gm->OthersActorsInScene.empty()) return;
    const int count = static_cast<int>(gm->OthersActorsInScene.size());
    // With three actors, next goes from 2 to 0 and previous from 0 to 2.
    targetIndex_ = next ? (targetIndex_ + 1) % count : (targetIndex_ - 1 < 0 ? count - 1 : targetIndex_ - 1);
    // The list may have shrunk since the last call: stepping back from 5 in a list of three gives
    // 4, which restarts at 0.
    if (targetIndex_ >= count) targetIndex_ = 0;
    const auto& actor = gm->OthersActorsInScene[static_cast<std::size_t>(targetIndex_)];
    if (actor && actor->Actor) SpectPlayer(actor->Actor.get());
}

// Only changes the target; the camera itself moves when OnLateUpdate next orbits.
void kx_KillCam::SpectPlayer(engine::Transform* player) {
    target = player;
    CurrentTarget = player;
    canManipulate = true;
}

void kx_KillCam::OnLocalSpawn() {
    target = nullptr;
    CurrentTarget = nullptr;
    canManipulate = false;
    if (kx_KillCamUIBase* card = kx_KillCamUIBase::Instance()) card->Hide();
    SetActive(false);
}

void kx_KillCam::SetActive(bool active) {
    if (!active)
        if (kx_KillCamUIBase* card = kx_KillCamUIBase::Instance()) card->Hide();
    gameObject()->SetActive(active);
}

}  // namespace Vantor
