#pragma once
// The vector types carried by NetValue: the engine's math types.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
