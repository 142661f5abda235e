#pragma once
// The shooting range's settings object.

#include "platform/core/Engine.h"

namespace Vantor {

class zt_TargetValue : public engine::Behaviour {
public:
    // The range settings of the loaded scenes, or null.
    static zt_TargetValue* Instance();

    float targetHeath = 100;  // the damage an explosion deals to a range target
};

}  // namespace Vantor
