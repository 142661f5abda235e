#pragma once
// The heading of a rotation alone: eulerAngles().y, the same bits, without
// working out the pitch and the roll (two arc tangents fewer).

#include "platform/math/Quaternion.h"

namespace engine {

float EulerYaw(const Quaternion& q);

}  // namespace engine
