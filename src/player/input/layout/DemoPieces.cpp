/*
 * Moves a stick with the drag and returns it to its rest place on release; a second behaviour
 * opens the layout customizer with the O key.
 */
#include "player/input/layout/DemoPieces.h"

#include "platform/input/Input.h"
#include "platform/ui/EventData.h"
#include "platform/ui/RectTransform.h"
#include "player/input/layout/kx_LayoutCustomizer.h"

namespace Vantor::Addon::LayoutCustomizer {

void DemoStickUI::Start() {
    rest_ = engine::ui::RectTransform::Of(gameObject())->anchoredPosition();
    if (kx_LayoutCustomizer* customizer = kx_LayoutCustomizer::Instance()) {
        // The listener holds a Ref and checks it, because the customizer may outlive the stick. It
        // reads the position again so that later drags return to the newly applied place.
        engine::Ref<DemoStickUI> self(this);
        appliedId_ = customizer->onChangesAppliedEvent.AddListener([self] {
            if (DemoStickUI* stick = self.get()) stick->rest_ = engine::ui::RectTransform::Of(stick->gameObject())->anchoredPosition();
        });
    }
}

void DemoStickUI::OnDrag(engine::ui::PointerEventData& eventData) {
    auto* rect = engine::ui::RectTransform::Of(gameObject());
    rect->SetAnchoredPosition(rect->anchoredPosition() + eventData.delta);
}

void DemoStickUI::OnEndDrag(engine::ui::PointerEventData&) {
    engine::ui::RectTransform::Of(gameObject())->SetAnchoredPosition(rest_);
}

void DemoLayoutCustomizer::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::O)) return;
    if (kx_LayoutCustomizer* customizer = kx_LayoutCustomizer::Instance()) customizer->ActiveCustomizer();
}

}  // namespace Vantor::Addon::LayoutCustomizer
