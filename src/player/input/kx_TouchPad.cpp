/*
 * Stores the movement of the finger chosen by the touch helper, from which GetInput works out the
 * look on request.
 */
#include "player/input/kx_TouchPad.h"

#include "foundation/types/SceneSingleton.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "player/input/kx_TouchHelper.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_TouchPad> t_instance;
}

kx_TouchPad* kx_TouchPad::Instance() { return FindCachedInScene(t_instance); }

engine::Vector2 kx_TouchPad::GetInput(float sensitivity) const {
    // A stored 10 with sensitivity 2 and a frame of 0.02 gives 0.4.
    const float dt = engine::Time::deltaTime();
    return {Horizontal * sensitivity * dt, Vertical * sensitivity * dt};
}

void kx_TouchPad::OnUpdate() {
    fingerId = kx_TouchHelper::GetUsableTouch();
    if (fingerId == -1) return;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.fingerId != fingerId) continue;
        if (t.phase == engine::TouchPhase::Moved) {
            Horizontal = t.deltaPosition.x;
            Vertical = t.deltaPosition.y;
        } else {
            // Without this reset, a finger held still would keep turning the view by its last
            // delta.
            Horizontal = Vertical = 0;
        }
        return;
    }
}

}  // namespace Vantor
