#pragma once
// What the runner's pilot aims at on a shooting range: the nearest target in
// sight that is up (not hidden and not complete), and the weapons to pick up
// first.

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace Vantor {
class kx_GunPickUp;
}

namespace vantor {

struct RangeAim {
    engine::Ref<engine::Transform> body;
    engine::Vector3 point;
    float distance = 0;
};

// Whether the loaded scenes hold a shooting range.
bool OnRange();
// The nearest target that is up and in sight of `eye` (the first solid thing on the line that is
// not under `own`); false when there is none.
bool PickRangeTarget(const engine::Vector3& eye, const engine::Transform* own, RangeAim& out);

// The range hands out no loadout: the weapons lie at the firing line. The nearest weapon lying in the
// level from `from`, or null when none is left.
Vantor::kx_GunPickUp* NearestWeaponPickup(const engine::Vector3& from);

}  // namespace vantor
