/*
 * Turns drag events into a unit direction that lasts until the end of the frame, when a coroutine
 * clears it.
 */
#include "player/input/kx_UIInputAxis.h"

#include "platform/ui/EventData.h"

namespace Vantor::Runtime::UI {

void kx_UIInputAxis::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    isDown = true;
    last_ = eventData.position;
}

void kx_UIInputAxis::OnDrag(engine::ui::PointerEventData& eventData) {
    const engine::Vector2 move = eventData.position - last_;
    // A move of (3, 4) gives (0.6, 0.8); tiny moves have no usable direction.
    Direction = move.magnitude() < 0.00001f ? engine::Vector2::zero() : move.normalized();
    // The clearing loop never ends by itself, so it is started just once.
    if (!dragged_) {
        dragged_ = true;
        StartCoroutine(ClearEachFrame(), "ClearEachFrame");
    }
    last_ = eventData.position;
}

void kx_UIInputAxis::OnEndDrag(engine::ui::PointerEventData&) {
    isDown = false;
    Direction = engine::Vector2::zero();
}

engine::Routine kx_UIInputAxis::ClearEachFrame() {
    while (true) {
        co_await engine::EndOfFrame();
        Direction = engine::Vector2::zero();
    }
}

}  // namespace Vantor::Runtime::UI
