/*
 * Turns one finger's position on the background image into a movement vector of length 0 to 1 and
 * moves the stick image to match. A press claims the stick by storing its pointer id, drags and
 * releases from other pointers are ignored, and the release clears the vector at once while only
 * the colours fade.
 */
#include "player/input/kx_Joystick.h"

#include "foundation/events/kx_Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/input/kx_TouchHelper.h"

namespace Vantor {

void kx_Joystick::Start() {
    if (!StickRect) {
        engine::Debug::LogError("Please add the stick for joystick work!.");
        SetEnabled(false);
        return;
    }
    stickImage_ = StickRect->gameObject()->GetComponent<engine::ui::Image>();
    backgroundImage_ = GetComponent<engine::ui::Image>();
    if (backgroundImage_) FadeTo(NormalColor, 0.1f);
}

int kx_Joystick::GetTouchID() const {
    const std::vector<engine::Touch> touches = engine::Input::touches();
    for (std::size_t i = 0; i < touches.size(); ++i)
        if (touches[i].fingerId == fingerId_) return static_cast<int>(i);
    return -1;
}

void kx_Joystick::OnPointerDown(engine::ui::PointerEventData& eventData) {
    // -2 means that no finger holds the stick; a second finger is ignored until the first is
    // released.
    if (fingerId_ != -2) return;
    fingerId_ = eventData.pointerId;
    // Must follow the claim above, since OnDrag rejects other pointers. A press away from the
    // centre thus gives input without any movement.
    OnDrag(eventData);
    FadeTo(PressColor, Duration);
    kx_TouchHelper::onMobileButton.Raise(Mobile::FPSMobileButton::MovementJoystick);
}

void kx_Joystick::OnDrag(engine::ui::PointerEventData& eventData) {
    if (eventData.pointerId != fingerId_) return;
    auto* background = engine::ui::RectTransform::Of(gameObject());
    if (!background || !StickRect) return;
    engine::Vector2 local;
    if (!background->ScreenPointToLocalPoint(eventData.position, nullptr, local)) return;
    const engine::Rect r = background->rect();
    if (r.width <= 0 || r.height <= 0) return;
    // 0..1 across the background from its lower left corner.
    const float x = (local.x - r.x) / r.width;
    const float y = (local.y - r.y) / r.height;
    // Maps 0..1 to -1..1. With a 200 wide background starting at -100, a local x of 50 gives 0.75
    // and then 0.5; at EdgeWidth 0.5 the stick sits at 0.5 * 200 * 0.5 = 50, under the finger.
    input_ = {2 * x - 1, 0, 2 * y - 1};
    // Limits the input to a circle, so a corner (1, 1) becomes about (0.71, 0.71) and diagonals
    // are no faster than straight movement.
    if (input_.magnitude() > 1) input_ = input_.normalized();
    StickRect->SetAnchoredPosition({input_.x * r.width * EdgeWidth, input_.z * r.height * EdgeWidth});
}

void kx_Joystick::OnPointerUp(engine::ui::PointerEventData& eventData) {
    if (eventData.pointerId != fingerId_) return;
    fingerId_ = -2;
    input_ = engine::Vector3::zero();
    if (StickRect) StickRect->SetAnchoredPosition(engine::Vector2::zero());
    FadeTo(NormalColor, Duration);
}

void kx_Joystick::FadeTo(const engine::Color& color, float duration) {
    if (!gameObject()->activeInHierarchy()) return;
    // A press and a quick release would otherwise leave two fades writing different colours to the
    // same images.
    StopCoroutine("Fade");
    StartCoroutine(Fade(color, duration), "Fade");
}

engine::Routine kx_Joystick::Fade(engine::Color target, float duration) {
    const engine::Color stickFrom = stickImage_ ? stickImage_->color() : target;
    const engine::Color backFrom = backgroundImage_ ? backgroundImage_->color() : target;
    float t = 0;
    while (true) {
        // A duration of 0 or less jumps to the target in the first step, which also avoids the
        // division. With duration 1 and frames of 0.25 s, t runs 0.25, 0.5, 0.75, 1.
        t = duration > 0 ? t + engine::Time::deltaTime() / duration : 1;
        if (auto* s = stickImage_.get()) s->SetColor(engine::Color::Lerp(stickFrom, target, t));
        if (auto* b = backgroundImage_.get()) b->SetColor(engine::Color::Lerp(backFrom, target, t));
        if (t >= 1) co_return;
        co_await engine::NextFrame();
    }
}

}  // namespace Vantor
