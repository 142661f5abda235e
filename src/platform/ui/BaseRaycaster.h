#pragma once
// Something the event system casts pointer positions into. Raycasters add
// themselves to the client's list while enabled.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/EventData.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class BaseRaycaster : public Behaviour {
public:
    // Appends the hits under the pointer, in any order; the event system sorts.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const { return nullptr; }
    // Raycasters with a higher priority come first whatever the depth.
    virtual int sortOrderPriority() const { return 0; }
    // Between raycasters of equal priority, the one drawn later comes first.
    virtual int renderOrderPriority() const { return 0; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
