#pragma once
// The legacy clip player: clips played by name with per-clip speed, time,
// weight and wrap mode, cross-fades between them, and the clips' events.
// Advanced by the animation service after Update, by scaled time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Behaviour.h"

namespace engine {

enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }

    bool enabled = false;
    float speed = 1.0f;
    float time = 0.0f;  // seconds, growing past the length for looping modes
    float weight = 0.0f;
    int layer = 0;
    WrapMode wrapMode = WrapMode::Default;

    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }
    float normalizedSpeed() const { return length() > 0.0f ? speed / length() : 0.0f; }

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    float targetWeight_ = 0.0f;
    float fadeSpeed_ = 0.0f;  // weight per second; 0: no fade
    bool stopWhenFaded_ = false;
};

class Animation : public Behaviour {
public:
    Animation();
    ~Animation() override;

    // The default clip, played by Play() and on enabling when playAutomatically.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;
    // The wrap mode of clips whose own mode is Default (Default here: Once).
    WrapMode wrapMode = WrapMode::Default;

    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void AddClip(std::shared_ptr<AnimationClip> clip) { AddClip(clip, clip ? clip->name() : std::string()); }
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }

    // Plays the default clip / the named clip (unknown names log a warning
    // and give false). Stops the other clips of its layer (or all).
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the clip in over fadeLength seconds and the others of its layer out.
    void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the clip's weight toward targetWeight without touching the others.
    void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    std::vector<AnimationState*> states();

    // One frame (called by the animation service).
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    AnimationState* Ensure(std::string_view name);
    WrapMode ModeOf(const AnimationState& s) const;
    void StopOthers(const AnimationState& keep, PlayMode mode, float fadeLength);
    static void StopState(AnimationState& s);

    std::vector<std::unique_ptr<AnimationState>> states_;
    bool pendingAutoPlay_ = false;
};

}  // namespace engine
