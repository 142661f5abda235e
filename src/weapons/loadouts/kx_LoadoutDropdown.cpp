/*
 * Ties a dropdown to the player's class: a choice is saved, reported, stored in the class manager
 * and then dispatched as an event. Awake finds the dropdown and subscribes, and OnDestroy
 * unsubscribes. The option index is cast straight to PlayerClass, so the options must keep the
 * enumeration's order.
 */
#include "weapons/loadouts/kx_LoadoutDropdown.h"

#include <exception>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "platform/core/Log.h"
#include "platform/ui/Dropdown.h"
#include "weapons/loadouts/kx_ClassManager.h"

namespace Vantor::Runtime::UI {

void kx_LoadoutDropdown::Awake() {
    if (!dropdown) {
        dropdown = GetComponent<engine::ui::Dropdown>();
        // Set silently, so showing the saved class is not taken for a choice. A dropdown assigned
        // beforehand keeps its own value.
        if (engine::ui::Dropdown* d = dropdown.get()) d->SetValueWithoutNotify(static_cast<int>(kx_Extensions::GetSavePlayerClass()));
    }
    if (engine::ui::Dropdown* d = dropdown.get()) {
        engine::Ref<kx_LoadoutDropdown> self(this);
        listener_ = d->onValueChanged.AddListener([self](int value) {
            if (kx_LoadoutDropdown* me = self.get()) me->OnChange(value);
        });
    }
}

void kx_LoadoutDropdown::OnDestroy() {
    // A listener_ of -1 means Awake did not subscribe.
    if (engine::ui::Dropdown* d = dropdown.get(); d && listener_ >= 0) d->onValueChanged.RemoveListener(listener_);
}

void kx_LoadoutDropdown::OnChange(int value) {
    if (value < 0 || value > 3) {
        engine::Debug::LogWarning("The class choice " + std::to_string(value) + " is not a class; ignored.");
        return;
    }
    const auto cls = static_cast<PlayerClass>(value);
    kx_Extensions::SavePlayerClass(cls);
    // A failed analytics event is only logged, so the class change still goes through.
    try {
        CustomAnalyticsEvents::SendEvent(CustomAnalyticsEvents::CHANGED_LOADOUT_MIDMATCH);
    } catch (const std::exception&) {
        engine::Debug::Log("FAILED TO SEND " + std::string(CustomAnalyticsEvents::CHANGED_LOADOUT_MIDMATCH) + " EVENT");
    }
    // Updated before the dispatch, so event handlers already read the new class from the manager.
    if (kx_ClassManager* classes = kx_ClassManager::Instance()) classes->SetCurrentPlayerClass(cls);
    kx_EventHandler::DispatchPlayerClassChange(cls);
}

}  // namespace Vantor::Runtime::UI
