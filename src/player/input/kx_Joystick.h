#pragma once
// The kit's simple movement stick: a background image with the stick image
// inside; one finger at a time drags the stick within EdgeWidth of the
// background's half size. Input x is horizontal, z vertical.

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/ui/EventHandlers.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace Vantor {

class kx_Joystick : public engine::Behaviour,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IPointerUpHandler {
public:
    bool SmoothReturn = true;
    float EdgeWidth = 0.5f;
    engine::Color NormalColor = engine::Color::white();
    engine::Color PressColor = engine::Color::white();
    float Duration = 1;
    engine::Ref<engine::ui::RectTransform> StickRect;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.z; }
    engine::Vector3 InputVector() const { return input_; }
    // Index in the current touches of the finger that holds the stick; -1 when none.
    int GetTouchID() const;

    void Start() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

private:
    void FadeTo(const engine::Color& color, float duration);
    engine::Routine Fade(engine::Color target, float duration);

    int fingerId_ = -2;
    engine::Ref<engine::ui::Image> stickImage_;
    engine::Ref<engine::ui::Image> backgroundImage_;
    engine::Vector3 input_;
};

}  // namespace Vantor
