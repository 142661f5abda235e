#pragma once
// A trigger of the tutorial's level. A Collider trigger fires when the local
// player walks in, a Touch trigger when a finger goes down on it; firing (once
// per trigger) ends the effects of `onEnd` and shows `onNextStart` after
// `delayBetweenEvents`, or, when the next step is TutorialOver, stores the
// guided part as done and counts down to the test match (which reloads the
// scene). With the desktop controls (no touch canvas) a Touch trigger fires on
// its control's own input instead: `desktopAction` "look" (the mouse moves),
// "aim" (the aim input) or "weapon change" (a weapon slot key). A Target
// trigger tips over on the first bullet that hits it and
// then counts as one target hit. Once the guided part is done every trigger
// removes itself as soon as it is created.

#include <string>

#include "foundation/events/kx_EventHandler.h"
#include "modes/tutorial/TutorialTypes.h"
#include "platform/core/Engine.h"
#include "platform/ui/EventHandlers.h"
#include "weapons/projectiles/IShotReactive.h"

namespace Vantor {

class zt_TutorialTrigger : public engine::Behaviour, public engine::ui::IPointerDownHandler, public IShotReactive {
public:
    static constexpr const char* kCountdownFormat = "Test Match Starting in {0:F0}";

    TriggerType triggerType = TriggerType::None;
    bool alreadyClicked = false;
    bool autoDestroy = false;
    float delayBetweenEvents = 2;
    DialogKey onEnd = DialogKey::None;
    DialogKey onNextStart = DialogKey::None;
    kx_EventHandler::UEvent onAnimationOver;
    float x = 0;   // the target's tilt, degrees
    float y = 15;  // the countdown's seconds
    bool isHit = false;
    std::string desktopAction;  // for a Touch trigger: the input that stands for the touch on the desktop

    static constexpr const char* kLookAction = "look";
    static constexpr const char* kAimAction = "aim";
    static constexpr const char* kWeaponChangeAction = "weapon change";

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;

    void OnEventTrigger();
    void PlayAnimation() override;

    bool countingDown() const { return countingDown_; }
    bool tilting() const { return tilting_; }

private:
    // Whether the desktop input of `desktopAction` happened this frame.
    bool DesktopActionDone() const;
    void CountDown();
    void Tilt();
    engine::Routine StartTestMatch();

    bool countingDown_ = false;
    bool tilting_ = false;
    bool leaving_ = false;
};

}  // namespace Vantor
