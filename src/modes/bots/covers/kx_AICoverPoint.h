#pragma once
// A place where a bot can take cover, optionally linked to nearby alternatives.
// Points register with the scene's cover manager when created; they do not move,
// so the position is read once.

#include <limits>
#include <vector>

#include "platform/core/Engine.h"

namespace Vantor {

class kx_AICoverPoint : public engine::Behaviour {
public:
    // Authored per point: the bot should crouch on reaching it.
    bool Crouch = false;
    // When a search last handed the point out; a point never handed out is free even
    // while the clock is still below the usage time (the start of a run).
    float lastUseTime = -std::numeric_limits<float>::infinity();
    std::vector<engine::Ref<kx_AICoverPoint>> NeighbordPoints;

    void Awake() override;

    engine::Vector3 Position();
    engine::Transform* ThisTransform();

    // More than `timeSpan` seconds have passed since the point was last handed out.
    bool IsAvailable(float timeSpan) const;
    // The first neighbour, in list order, free for longer than the manager's usage time; null when none.
    kx_AICoverPoint* TryGetAvailableNeighbord() const;
    bool HasNeighbords() const;

private:
    bool m_positionCached = false;
    engine::Vector3 _position;
    engine::Ref<engine::Transform> _transform;
};

}  // namespace Vantor
