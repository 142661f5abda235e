/*
 * Groups listeners by event type: Add reuses the first entry of a type or appends a new one, and
 * Fire invokes each entry of the type.
 */
#include "platform/ui/EventTrigger.h"

namespace engine::ui {

int EventTrigger::Add(EventTriggerType type, std::function<void(BaseEventData&)> fn) {
    for (Entry& e : triggers_)
        if (e.eventID == type) return e.callback.AddListener(std::move(fn));
    triggers_.push_back({type, UIEvent<BaseEventData&>("an event trigger", this)});
    return triggers_.back().callback.AddListener(std::move(fn));
}

void EventTrigger::Fire(EventTriggerType type, BaseEventData& e) {
    // Copy: a listener may add triggers while this runs.
    std::vector<UIEvent<BaseEventData&>> matching;
    // Add makes one entry per type, but edits through triggers() can leave several.
    for (const Entry& entry : triggers_)
        if (entry.eventID == type) matching.push_back(entry.callback);
    for (const auto& cb : matching) cb.Invoke(e);
}

}  // namespace engine::ui
