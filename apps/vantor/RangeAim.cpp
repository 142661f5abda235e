/*
 * Chooses what the scripted pilot aims at on a shooting range, and which gun it fetches first. The
 * search walks the range object's children, drops targets that are down, complete or hidden behind
 * something, and keeps the closest. The aim point is then moved ahead of the target's motion.
 * Nothing is kept between calls.
 */
#include "RangeAim.h"

#include <algorithm>
#include <vector>

#include "modes/training/zt_TargetController.h"
#include "modes/training/zt_TargetManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "weapons/pickups/kx_GunPickUp.h"

using namespace engine;

namespace vantor {

namespace {
constexpr float kBulletSpeedGuess = 300;  // metres a second
constexpr float kTurnLag = 0.04f;         // seconds the view trails a moving aim
}  // namespace

bool OnRange() { return Vantor::zt_TargetManager::Instance() != nullptr; }

bool PickRangeTarget(const Vector3& eye, const Transform* own, RangeAim& out) {
    Vantor::zt_TargetManager* range = Vantor::zt_TargetManager::Instance();
    if (!range) return false;
    bool found = false;
    for (int i = 0; i < range->transform()->childCount(); ++i) {
        Transform* body = range->transform()->GetChild(i);
        const auto* target = body->gameObject()->GetComponent<Vantor::zt_TargetController>();
        if (!target || target->isTakenDown() || target->isComplete()) continue;
        const Vector3 point = body->position();
        const float distance = Vector3::Distance(eye, point);
        // The ray cast is spent only on a target nearer than the best so far. out.distance counts
        // only once found is set, so what the caller left in it has no effect.
        if (found && distance >= out.distance) continue;
        std::vector<RaycastHit> hits = Physics::RaycastAll(eye, (point - eye).normalized(), distance + 0.5f,
                                                           Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
        std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        bool visible = false;
        for (const RaycastHit& hit : hits) {
            const Transform* hitRoot = hit.transform() ? hit.transform()->root() : nullptr;
            if (hitRoot == own) continue;
            // The first hit that isn't the pilot's own decides: if its transform isn't body
            // itself, the target counts as hidden.
            visible = hit.transform() == body;
            break;
        }
        if (!visible) continue;
        // At 30 m the lead is 30 / 300 + 0.04 = 0.14 s, so a target moving at 5 m/s is aimed at
        // 0.7 m ahead.
        out.body = body;
        // Led by the target's motion over the bullet's flight and the pilot's turn.
        out.point = point + target->velocity() * (distance / kBulletSpeedGuess + kTurnLag);
        out.distance = distance;
        found = true;
    }
    return found;
}

Vantor::kx_GunPickUp* NearestWeaponPickup(const Vector3& from) {
    Vantor::kx_GunPickUp* nearest = nullptr;
    float best = 0;
    for (Vantor::kx_GunPickUp* pickup : FindObjectsOfType<Vantor::kx_GunPickUp>()) {
        const Vector3 p = pickup->transform()->position();
        // Height is left out: from (0, 2, 0) a gun at (3, 0, 4) is 5 m away.
        const float d = Vector3::Distance(Vector3(p.x, from.y, p.z), from);
        if (nearest && d >= best) continue;
        nearest = pickup;
        best = d;
    }
    return nearest;
}

}  // namespace vantor
