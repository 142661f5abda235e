#pragma once
// A world object the local player's camera ray can look at (doors, buttons,
// seats): told when the ray starts and stops hitting it.

namespace Vantor {

class IRayDetectable {
public:
    virtual ~IRayDetectable() = default;
    // On every probe that hits the object.
    virtual void OnRayDetectedByPlayer() = 0;
    // When the ray leaves it (or stops probing).
    virtual void OnUnDetectedByPlayer() = 0;
};

}  // namespace Vantor
