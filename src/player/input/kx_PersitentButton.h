#pragma once
// A button a finger can drag away from its rest place (within ClampArea when
// Clamped); it springs back when released.

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/EventHandlers.h"

namespace engine::ui {
class RectTransform;
}

namespace Vantor::Mobile {

class kx_PersitentButton : public engine::Behaviour,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IPointerUpHandler,
                           public engine::ui::IDragHandler {
public:
    bool Clamped = true;
    float ClampArea = 100;

    // Takes the current place as the rest place.
    void FetchOrigin();
    engine::Vector2 restAnchoredPosition() const { return originAnchored_; }
    engine::Vector3 restWorldPosition() const { return originWorld_; }

    void Start() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;

private:
    engine::Vector2 originAnchored_;
    engine::Vector3 originWorld_;
    engine::Ref<engine::ui::RectTransform> rect_;
    int fingerId_ = -1;
    engine::Vector2 sizeDelta_;
    bool initialized_ = false;
};

}  // namespace Vantor::Mobile
