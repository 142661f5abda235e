#pragma once
// An animation clip as the headless animation system sees it: a name, a
// length, looping, the events placed in it and the root motion it carries.
// Shared asset, held by std::shared_ptr.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/math/WrapMode.h"

namespace engine {

class GameObject;


// A call placed at a time of a clip: the named method is called on the
// components of the animated object when playback passes that time.
struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;

    // The event being delivered, while its receivers run (their parameters);
    // none outside a delivery.
    static const AnimationEvent* current();
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}, float length = 1.0f, bool loop = false);
    static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    float length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds > 0.0f ? seconds : 0.0f; }
    bool isLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }
    float frameRate = 30.0f;
    WrapMode wrapMode = WrapMode::Default;
    bool legacy = false;

    // Root motion: movement in the object's space per second of playback,
    // and turning about the up axis in degrees per second.
    Vector3 rootVelocity;
    float rootAngularSpeed = 0.0f;

    const std::vector<AnimationEvent>& events() const { return events_; }
    void AddEvent(AnimationEvent e);
    void ClearEvents() { events_.clear(); }

    // Delivers the events whose time lies in [from, to) seconds of clip time,
    // where times past the length count again on each loop when `looping`.
    // Returns how many were delivered.
    int FireEvents(GameObject& target, float from, float to, bool looping) const;

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationEvent> events_;
};

// Calls `event.functionName` on the object's components; an event nobody
// receives logs an error naming the clip.
void DeliverAnimationEvent(GameObject& target, const AnimationEvent& event, std::string_view clipName);

}  // namespace engine
