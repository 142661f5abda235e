/*
 * Lets bots find free cover: each point registers with kx_AICovertPointManager on Awake, and its
 * availability is measured from lastUseTime, which the methods here only read.
 */
#include "modes/bots/covers/kx_AICoverPoint.h"

#include "modes/bots/covers/kx_AICovertPointManager.h"

namespace Vantor {

void kx_AICoverPoint::Awake() { kx_AICovertPointManager::Register(this); }

engine::Transform* kx_AICoverPoint::ThisTransform() {
    if (!_transform) _transform = engine::Ref<engine::Transform>(transform());
    return _transform.get();
}

engine::Vector3 kx_AICoverPoint::Position() {
    // A separate flag marks the cache as filled, since no vector value could stand for "not read
    // yet".
    if (!m_positionCached) {
        _position = ThisTransform()->position();
        m_positionCached = true;
    }
    return _position;
}

bool kx_AICoverPoint::IsAvailable(float timeSpan) const { return engine::Time::time() - lastUseTime > timeSpan; }

kx_AICoverPoint* kx_AICoverPoint::TryGetAvailableNeighbord() const {
    const kx_AICovertPointManager* manager = kx_AICovertPointManager::Instance();
    // Without a manager 10 seconds apply. The comparison is strict, so a neighbour used exactly 10
    // seconds ago is still taken.
    const float usage = manager ? manager->UsageTime : 10.0f;
    for (const auto& neighbour : NeighbordPoints)
        if (kx_AICoverPoint* point = neighbour.get(); point && point->IsAvailable(usage)) return point;
    return nullptr;
}

bool kx_AICoverPoint::HasNeighbords() const {
    for (const auto& neighbour : NeighbordPoints)
        if (neighbour) return true;
    return false;
}

}  // namespace Vantor
