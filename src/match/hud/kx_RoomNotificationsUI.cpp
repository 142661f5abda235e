/*
 * Turns each local notification event into a row of the list while the component is enabled.
 * OnNotification takes a row from the list handler and passes it the text and showTime; the row
 * then runs its own timer and deactivates its object.
 */
#include "match/hud/kx_RoomNotificationsUI.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/VantorLocalNotification.h"

namespace Vantor::Runtime::UI {

namespace Bindings {

void kx_UILeftNotifier::SetInfo(const std::string& message, float showTime) {
    if (m_Text) m_Text->SetText(message);
    // Stops an earlier timer that would hide the new text too soon; it must come before the start
    // below, or it would stop that one too.
    StopAllCoroutines();
    StartCoroutine(HideAfter(engine::Ref<kx_UILeftNotifier>(this), showTime));
}

engine::Routine kx_UILeftNotifier::HideAfter(engine::Ref<kx_UILeftNotifier> self, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The row may be destroyed during the wait, so the reference is checked again before use.
    if (self) self->gameObject()->SetActive(false);
}

}  // namespace Bindings

void kx_RoomNotificationsUI::OnEnable() {
    // The template is only a pattern for rows and must not show as an empty notice.
    if (listHandler.PrefabObject) listHandler.PrefabObject->SetActive(false);
    listener_ = kx_EventHandler::onLocalNotification.Add(
        this, [this](const VantorLocalNotification& notice) { OnNotification(notice.Message); });
}

void kx_RoomNotificationsUI::OnDisable() {
    kx_EventHandler::onLocalNotification.Remove(listener_);
    listener_ = 0;
}

void kx_RoomNotificationsUI::OnNotification(const std::string& message) {
    auto* row = listHandler.InstatiateAndGet<Bindings::kx_UILeftNotifier>();
    if (!row) {
        engine::Debug::LogWarning("Notification row template has no notifier: " + message);
        return;
    }
    row->SetInfo(message, showTime);
}

}  // namespace Vantor::Runtime::UI
