#pragma once
// A shooting-range target: takes bullet and explosion hits, and when its hit
// points run out resets them to full and hides itself for a while.

#include "platform/core/Engine.h"

namespace Vantor {

class zt_TargetController : public engine::Behaviour {
public:
    float fullHealth = 100;
    float hitPoints = 100;
    float hideTime = 2;     // seconds hidden after going down
    int timesDown = 0;      // how often the hit points ran out

    void TakeDamage(float damage);
    bool isHidden() const;

private:
    float hiddenUntil_ = -1;
};

}  // namespace Vantor
