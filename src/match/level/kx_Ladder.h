#pragma once
// A ladder: three points (bottom, middle, top) the movement controller climbs
// between, and two triggers it recognises by name. A ladder left at the top
// or jumped off cannot be taken again for 1.5 s.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace Vantor {

class kx_Ladder : public engine::Behaviour {
public:
    static constexpr const char* TopColName = "TopTrigger";
    static constexpr const char* BottomColName = "BottomTrigger";

    std::vector<engine::Ref<engine::Transform>> Points;
    engine::Ref<engine::Collider> TopCollider;
    engine::Ref<engine::Collider> BottomCollider;
    bool HasPending = false;
    engine::Ref<engine::Transform> InsertionPoint;
    int CurrentPoint = 0;
    // Game time of the last exit at the top or jump off; long ago at first.
    float LastTime = -1000;

    void Awake() override;

    void SetToTop();
    void ToBottom();
    void ToMiddle();
    void JumpOut();
    // The position of the current point (the ladder's own without points).
    engine::Vector3 GetCurrent() const;
    bool CanUse() const;
};

}  // namespace Vantor
