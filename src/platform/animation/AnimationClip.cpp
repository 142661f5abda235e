#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
thread_local const AnimationEvent* tCurrentEvent = nullptr;
}

const AnimationEvent* AnimationEvent::current() { return tCurrentEvent; }

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length > 0.0f ? length : 0.0f), loop_(loop) {}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

void AnimationClip::AddEvent(AnimationEvent e) {
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

int AnimationClip::FireEvents(GameObject& target, float from, float to, bool looping) const {
    if (events_.empty() || !(to > from)) return 0;
    Ref<GameObject> alive(&target);
    // Copy: a receiver may change the clip's events.
    const std::vector<AnimationEvent> events = events_;
    int fired = 0;
    if (!looping || length_ <= 0.0f) {
        for (const AnimationEvent& e : events) {
            if (e.time >= from && e.time < to) {
                DeliverAnimationEvent(target, e, name_);
                ++fired;
                if (!alive) return fired;
            }
        }
        return fired;
    }
    const int firstLoop = static_cast<int>(std::floor(from / length_));
    const int lastLoop = static_cast<int>(std::floor(to / length_));
    for (int k = firstLoop; k <= lastLoop; ++k) {
        for (const AnimationEvent& e : events) {
            const float at = static_cast<float>(k) * length_ + e.time;
            if (at >= from && at < to) {
                DeliverAnimationEvent(target, e, name_);
                ++fired;
                if (!alive) return fired;
            }
        }
    }
    return fired;
}

void DeliverAnimationEvent(GameObject& target, const AnimationEvent& event, std::string_view clipName) {
    const AnimationEvent* outer = tCurrentEvent;
    tCurrentEvent = &event;
    int received = 0;
    try {
        received = target.SendMessage(event.functionName);
    } catch (const std::exception& ex) {
        received = 1;
        Debug::LogError("Exception in animation event '" + event.functionName + "': " + ex.what());
    }
    tCurrentEvent = outer;
    if (received == 0)
        Debug::LogError("AnimationEvent '" + event.functionName + "' on animation '" + std::string(clipName) +
                        "' has no receiver! Are you missing a component?");
}

}  // namespace engine
