#pragma once
// A drag-direction pad: while a finger drags over it, Direction is the unit
// vector of this frame's move (zero in frames without movement).

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"

namespace Vantor::Runtime::UI {

class kx_UIInputAxis : public engine::Behaviour,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IEndDragHandler {
public:
    bool isDown = false;
    engine::Vector2 Direction;

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

private:
    engine::Routine ClearEachFrame();

    engine::Vector2 last_;
    bool dragged_ = false;
};

}  // namespace Vantor::Runtime::UI
