/*
 * Probes forward from the camera at intervals and turns hits and misses into callbacks. OnUpdate
 * paces Fire, which casts, lets OnHit switch the current detectable, and then calls the triggers.
 * The list of activers decides whether probing runs: SetActiver switches it on with each id added
 * and off when the list is empty. AddTrigger and RemoveTrigger go through it, so a named trigger
 * also holds an id there.
 */
#include "player/camera/kx_CameraRay.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace Vantor {

namespace {
bool Holds(const std::vector<std::uint8_t>& ids, std::uint8_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

void kx_CameraRay::OnUpdate() {
    if (!IsCurrentlyDetecting()) {
        // Restarting from 0 makes the first update after detection resumes probe at once.
        currentFrame = 0;
        return;
    }
    if (currentFrame == 0) Fire();
    // With a CheckFrameRate of 5 the counter goes 0, 1, 2, 3, 4, 0, so one update in five probes.
    // The lower bound of 1 keeps the modulo from dividing by zero.
    currentFrame = (currentFrame + 1) % std::max(1, CheckFrameRate);
}

void kx_CameraRay::SetIsCurrentlyDetecting(bool value) {
    isChecking = value;
    // The item stays current: the next hit on it is no change of item.
    if (!value)
        if (IRayDetectable* item = CurrentDetectedItem()) item->OnUnDetectedByPlayer();
}

bool kx_CameraRay::Cast(engine::RaycastHit& hit) {
    engine::Transform* t = CachedTransform();
    const engine::Vector3 origin = t->position();
    const engine::Vector3 forward = t->forward().normalized();
    const float range = RayDistance();
    constexpr auto kNoTriggers = engine::QueryTriggerInteraction::Ignore;
    if (castMethod != CastMethod::Ray) {
        if (engine::Physics::BoxCast(origin, boxDimesion, forward, hit, t->rotation(), range, DetectLayers,
                                     kNoTriggers))
            return true;
        // Both goes on to the thin ray when the box finds nothing.
        if (castMethod == CastMethod::Box) return false;
    }
    return engine::Physics::Raycast(origin, forward, hit, range, DetectLayers, kNoTriggers);
}

void kx_CameraRay::Fire() {
    if (Cast(RayHit)) {
        hasDectected = true;
        OnHit();
        engine::GameObject* hitObject = RayHit.gameObject();
        if (!triggers.empty() && hitObject) NotifyTriggers(true, hitObject->name());
        return;
    }
    UnDetectCurrentItem();
    // Only the first miss after a hit is passed on; later misses stay silent until something is
    // hit again.
    if (!triggers.empty() && hasDectected) NotifyTriggers(false, {});
    hasDectected = false;
}

void kx_CameraRay::NotifyTriggers(bool detected, const std::string& name) {
    // A callback may register or remove triggers: call a copy.
    std::vector<std::function<void(bool)>> calls;
    if (detected) {
        auto it = triggers.find(name);
        if (it != triggers.end()) calls.push_back(it->second.Callback);
    } else {
        // A miss has no object name, so every registered trigger is told.
        for (const auto& [key, trigger] : triggers) calls.push_back(trigger.Callback);
    }
    for (const auto& call : calls)
        if (call) call(detected);
}

void kx_CameraRay::OnHit() {
    engine::GameObject* hitObject = RayHit.gameObject();
    IRayDetectable* detectable = hitObject ? hitObject->GetComponent<IRayDetectable>() : nullptr;
    if (!detectable) {
        UnDetectCurrentItem();
        return;
    }
    IRayDetectable* current = CurrentDetectedItem();
    // The old item is told before the new one. An item hit again gets no leave call, only another
    // detected call.
    if (current && current != detectable) current->OnUnDetectedByPlayer();
    // Cast across from the interface to the component; CurrentDetectedItem casts back.
    m_currentDetectedItem = dynamic_cast<engine::Component*>(detectable);
    detectable->OnRayDetectedByPlayer();
}

void kx_CameraRay::UnDetectCurrentItem() {
    IRayDetectable* current = CurrentDetectedItem();
    // Cleared before the callback, so code run from it already finds no current item.
    m_currentDetectedItem.reset();
    if (current) current->OnUnDetectedByPlayer();
}

IRayDetectable* kx_CameraRay::CurrentDetectedItem() const {
    return dynamic_cast<IRayDetectable*>(m_currentDetectedItem.get());
}

std::uint8_t kx_CameraRay::AddTrigger(const DetecableInfo& info) {
    // Refused before an id is taken, so a duplicate name leaves no extra activer behind.
    if (triggers.count(info.Name)) return 0;
    const std::uint8_t id = SetActiver(true, info.ID);
    triggers[info.Name] = Trigger{info.Callback, id};
    return id;
}

std::uint8_t kx_CameraRay::RemoveTrigger(const DetecableInfo& info) {
    auto it = triggers.find(info.Name);
    if (it == triggers.end()) return 0;
    // The id this name was given, whatever the caller kept.
    const std::uint8_t id = it->second.ID;
    triggers.erase(it);
    return SetActiver(false, id);
}

// If id 3 is requested while held and the counter is at 0, the caller gets 1, provided that is
// free. The counter wraps from 255 to 0, which is skipped, and the limit on tries ends the search
// when all ids are taken.
std::uint8_t kx_CameraRay::SetActiver(bool add, std::uint8_t id) {
    if (add) {
        // A taken id is replaced by the next free one of the counter (never 0,
        // which tells a refused registration).
        for (int tries = 0; (Holds(activers, id) || id == 0) && tries < 256; ++tries) id = ++increaseCounter;
        activers.push_back(id);
        SetIsCurrentlyDetecting(true);
        return id;
    }
    auto it = std::find(activers.begin(), activers.end(), id);
    if (it != activers.end()) activers.erase(it);
    if (activers.empty()) SetIsCurrentlyDetecting(false);
    return id;
}

}  // namespace Vantor
