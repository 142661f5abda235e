/*
 * Adds a finger's id to the touch helper's shared ignore list when it lands on this object and
 * removes it when it lifts, so the look passes over that finger in between.
 */
#include "player/input/kx_TouchBloquer.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/EventData.h"
#include "player/input/kx_TouchHelper.h"

namespace Vantor {

void kx_TouchBloquer::OnPointerDown(engine::ui::PointerEventData& eventData) {
    kx_TouchHelper* helper = kx_TouchHelper::Instance();
    if (!helper) return;
    auto& list = helper->ActiveIgnoreTouches;
    const int id = eventData.pointerId;
    // Ids are kept unique because OnPointerUp erases a single entry.
    if (std::find(list.begin(), list.end(), id) != list.end()) {
        engine::Debug::LogWarning("Touch " + std::to_string(id) + " is already in the list of active touches to ignore!");
        return;
    }
    list.push_back(id);
}

void kx_TouchBloquer::OnPointerUp(engine::ui::PointerEventData& eventData) {
    kx_TouchHelper* helper = kx_TouchHelper::Instance();
    if (!helper) return;
    auto& list = helper->ActiveIgnoreTouches;
    const int id = eventData.pointerId;
    auto it = std::find(list.begin(), list.end(), id);
    // The id may be gone already: the helper empties the list when the controls are hidden.
    if (it == list.end()) {
        engine::Debug::LogWarning("Touch " + std::to_string(id) + " is not in the list of active touches to ignore!");
        return;
    }
    list.erase(it);
}

}  // namespace Vantor
