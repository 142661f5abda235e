/*
 * Keeps a clip's events in time order and delivers those that a stretch of playback passes.
 * FireEvents picks them by a time window, unrolled over the loops, and hands each to
 * DeliverAnimationEvent, which calls the named method on the target's behaviours. Receivers may
 * change the clip or destroy the target, so both work from lists taken beforehand.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/CallGame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
// Borrowed from the running delivery; a receiver that needs the event later must copy it.
thread_local const AnimationEvent* tCurrentEvent = nullptr;
}

const AnimationEvent* AnimationEvent::current() { return tCurrentEvent; }

// A negative or NaN length becomes 0.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length > 0.0f ? length : 0.0f), loop_(loop) {}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // The upper bound puts an event behind those of equal time, so they are delivered in the order
    // added.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

int AnimationClip::FireEvents(GameObject& target, float from, float to, bool looping) const {
    // Written as a negation so that NaN bounds are refused too.
    if (events_.empty() || !(to > from)) return 0;
    GamePass pass;  // a receiver destroying the target ends the delivery
    // Copies: a receiver may change the clip's events, or drop the last owner of
    // the clip (its animator or controller) while the events are delivered.
    const std::vector<AnimationEvent> events = events_;
    const float length = length_;
    std::string name;
    int fired = 0;
    auto deliver = [&](const AnimationEvent& e) {
        // Copied before the first receiver runs, while the clip surely exists; windows without
        // events skip the copy.
        if (fired == 0) name = name_;
        ++fired;
        DeliverAnimationEvent(target, e, name);
        return !target.isDestroying();
    };
    if (!looping || length <= 0.0f) {
        for (const AnimationEvent& e : events) {
            // Half-open windows meet without overlap: 0 to 0.5 and 0.5 to 1 deliver an event at
            // 0.5 once, in the second.
            if (e.time >= from && e.time < to && !deliver(e)) return fired;
        }
        return fired;
    }
    // With length 2 and a window from 3.5 to 4.5, loops 1 and 2 are searched: an event at 1.75
    // falls at 3.75, one at 0.25 at 4.25.
    const int firstLoop = static_cast<int>(std::floor(from / length));
    const int lastLoop = static_cast<int>(std::floor(to / length));
    for (int k = firstLoop; k <= lastLoop; ++k) {
        for (const AnimationEvent& e : events) {
            const float at = static_cast<float>(k) * length + e.time;
            if (at >= from && at < to && !deliver(e)) return fired;
        }
    }
    return fired;
}

void DeliverAnimationEvent(GameObject& target, const AnimationEvent& event, std::string_view clipName) {
    // A receiver may set off another delivery; restoring the outer event afterwards keeps
    // current() right for the receivers still to come.
    const AnimationEvent* outer = tCurrentEvent;
    tCurrentEvent = &event;
    // Collected first; a receiver may destroy the object or other receivers,
    // which the pass keeps readable and the loop skips.
    GamePass pass;
    std::vector<Behaviour*> receivers;
    for (Component* c : target.GetAllComponents())
        if (auto* b = ComponentCast<Behaviour>(c)) receivers.push_back(b);
    const std::string what = "the animation event '" + event.functionName + "'";
    int received = 0;
    for (Behaviour* b : receivers) {
        if (b->isDestroying()) continue;
        bool called = false;
        // A call for which CallGame gives false counts as received as well, so the
        // missing-receiver error stays for events that no method took.
        if (!CallGame(what, b, [&] { called = b->CallMethod(event.functionName); }) || called) ++received;
    }
    tCurrentEvent = outer;
    if (received == 0)
        Debug::LogError("AnimationEvent '" + event.functionName + "' on animation '" + std::string(clipName) +
                        "' has no receiver! Are you missing a component?");
}

}  // namespace engine
