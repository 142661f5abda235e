#pragma once
// A trigger of the scripted tutorial. A target trigger reacts once to the
// first shot that hits it.

#include "platform/core/Engine.h"

namespace Vantor {

class zt_TutorialTrigger : public engine::Behaviour {
public:
    enum class TriggerType : int { Area = 0, Target = 1 };

    TriggerType triggerType = TriggerType::Area;
    bool isHit = false;
    int reactions = 0;  // shot reactions started

    void PlayAnimation();
};

}  // namespace Vantor
