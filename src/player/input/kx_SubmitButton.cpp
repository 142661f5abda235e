/*
 * When its key goes down, the first behaviour selects its own object and sends a submit event to
 * the button, so the press goes through the button's OnSubmit. The second blocks UI navigation
 * around one field while enabled and hands the selection back when disabled.
 */
#include "player/input/kx_SubmitButton.h"

#include "platform/input/Input.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "player/input/kx_AxisUINavigation.h"

namespace Vantor::Signwell {

namespace ui = engine::ui;

void kx_SubmitButton::Awake() { button = GetComponent<ui::Button>(); }

void kx_SubmitButton::Update() {
    if (!engine::Input::GetKeyDown(submitKey)) return;
    // Looks again in case Awake found no button, for instance because it was added later.
    if (!button) button = GetComponent<ui::Button>();
    ui::EventSystem* events = ui::EventSystem::current();
    if (events) events->SetSelectedGameObject(gameObject());
    ui::BaseEventData data(events);
    if (button) ui::ExecuteEvents::Execute<ui::ISubmitHandler>(button->gameObject(), data, &ui::ISubmitHandler::OnSubmit);
}

void kx_UINavigationBlocker::OnEnable() {
    ui::Selectable* field = singleSelectable.get();
    if (!field) return;
    kx_AxisUINavigation::SetBlockedObject(field->gameObject());
    ui::EventSystem* events = ui::EventSystem::current();
    // Read before Select below, which moves the selection; afterwards this would remember the
    // field itself.
    previousSelection_ = events ? events->currentSelectedGameObject() : nullptr;
    field->Select();
}

void kx_UINavigationBlocker::OnDisable() {
    if (unblockOnDisable) kx_AxisUINavigation::SetBlockedObject(nullptr);
    if (engine::GameObject* previous = previousSelection_.get())
        if (auto* field = previous->GetComponent<ui::Selectable>()) field->Select();
    previousSelection_ = nullptr;
}

}  // namespace Vantor::Signwell
