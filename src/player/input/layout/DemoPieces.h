#pragma once
// The customizer's demo pieces: a stick that follows the finger and springs
// back to its rest place (which follows the saved layout), and a key that
// opens the customizer.

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"

namespace Vantor::Addon::LayoutCustomizer {

class DemoStickUI : public engine::Behaviour,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler {
public:
    void Start() override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    engine::Vector2 restPosition() const { return rest_; }

private:
    engine::Vector2 rest_;
    int appliedId_ = -1;
};

class DemoLayoutCustomizer : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace Vantor::Addon::LayoutCustomizer
