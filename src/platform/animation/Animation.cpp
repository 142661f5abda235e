/*
 * Keeps one state per clip name and moves the enabled states on in Advance: fade weight first,
 * then time, then the clip's events, then the end of one-shot clips. Play, CrossFade and Blend
 * only set flags, weights and fade targets, which the next Advance acts on. OnEnable registers
 * with the animation service and leaves automatic play to the first Advance. States are held by
 * unique_ptr, so a pointer from GetState survives the adding of others but not the removal of its
 * own clip.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationService.h"
#include "platform/core/CallGame.h"
#include "platform/core/Log.h"

namespace engine {

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string n) {
    if (!c) return;
    // A known name only swaps the clip: time, weight, wrap mode and pointers to the state stay as
    // they were.
    if (AnimationState* s = GetState(n)) {
        s->clip_ = std::move(c);
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name_ = std::move(n);
    s->clip_ = std::move(c);
    // Copied once; a later change of the clip's mode counts only while this copy is Default (see
    // ModeOf).
    s->wrapMode = s->clip_->wrapMode;
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view n) {
    states_.erase(std::remove_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name_ == n; }),
                  states_.end());
}

AnimationState* Animation::GetState(std::string_view n) {
    for (auto& s : states_)
        if (s->name_ == n) return s.get();
    return nullptr;
}

AnimationState* Animation::Ensure(std::string_view n) {
    if (AnimationState* s = GetState(n)) return s;
    // The default clip need not be added beforehand: it gets its state when first asked for by
    // name.
    if (clip && clip->name() == n) {
        AddClip(clip);
        return GetState(n);
    }
    Debug::LogWarning("The animation state " + std::string(n) + " could not be played because it couldn't be found!");
    return nullptr;
}

std::vector<AnimationState*> Animation::states() {
    std::vector<AnimationState*> out;
    for (auto& s : states_) out.push_back(s.get());
    return out;
}

// The first mode that isn't Default wins, in the order state, clip, component; after that the
// clip's looping flag decides between Loop and Once.
WrapMode Animation::ModeOf(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (s.clip_ && s.clip_->wrapMode != WrapMode::Default) return s.clip_->wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return s.clip_ && s.clip_->isLooping() ? WrapMode::Loop : WrapMode::Once;
}

// Also rewinds, so a stopped clip starts from 0 when played again.
void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.fadeSpeed_ = 0.0f;
    s.stopWhenFaded_ = false;
}

// Without a fade length the others stop at once; otherwise they fade to 0 and Advance stops them
// there. The speed is for a full weight: 0.5 seconds gives 2 per second, so a weight of 0.5 is
// gone after 0.25 seconds.
void Animation::StopOthers(const AnimationState& keep, PlayMode mode, float fadeLength) {
    for (auto& s : states_) {
        if (s.get() == &keep || !s->enabled) continue;
        if (mode == PlayMode::StopSameLayer && s->layer != keep.layer) continue;
        if (fadeLength <= 0.0f) {
            StopState(*s);
        } else {
            s->targetWeight_ = 0.0f;
            s->fadeSpeed_ = 1.0f / fadeLength;
            s->stopWhenFaded_ = true;
        }
    }
}

bool Animation::Play(PlayMode mode) {
    if (!clip) {
        Debug::LogWarning("Animation.Play: no default clip on " + name());
        return false;
    }
    return Play(clip->name(), mode);
}

bool Animation::Play(std::string_view n, PlayMode mode) {
    // Cleared before the lookup, so an explicit request, even for an unknown name, keeps the
    // automatic play from following it.
    pendingAutoPlay_ = false;
    AnimationState* s = Ensure(n);
    if (!s) return false;
    StopOthers(*s, mode, 0.0f);
    // Time is left alone: a clip already running goes on from where it is, and a restart needs
    // Stop or Rewind first.
    s->enabled = true;
    s->weight = 1.0f;
    s->targetWeight_ = 1.0f;
    s->fadeSpeed_ = 0.0f;
    s->stopWhenFaded_ = false;
    return true;
}

void Animation::CrossFade(std::string_view n, float fadeLength, PlayMode mode) {
    pendingAutoPlay_ = false;
    AnimationState* s = Ensure(n);
    if (!s) return;
    if (fadeLength <= 0.0f) {
        Play(n, mode);
        return;
    }
    StopOthers(*s, mode, fadeLength);
    // A clip still running, perhaps fading out, rises from its present weight; only a stopped one
    // starts at 0.
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0.0f;
    }
    s->targetWeight_ = 1.0f;
    s->fadeSpeed_ = 1.0f / fadeLength;
    s->stopWhenFaded_ = false;
}

void Animation::Blend(std::string_view n, float targetWeight, float fadeLength) {
    AnimationState* s = Ensure(n);
    if (!s) return;
    s->enabled = true;
    s->targetWeight_ = targetWeight;
    // A blend to weight 0 leaves the state enabled, so its time and events go on.
    s->stopWhenFaded_ = false;
    if (fadeLength <= 0.0f) {
        s->weight = targetWeight;
        s->fadeSpeed_ = 0.0f;
    } else {
        s->fadeSpeed_ = 1.0f / fadeLength;
    }
}

void Animation::Stop() {
    pendingAutoPlay_ = false;
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view n) {
    if (AnimationState* s = GetState(n)) StopState(*s);
}

void Animation::Rewind() {
    for (auto& s : states_) s->time = 0.0f;
}

void Animation::Rewind(std::string_view n) {
    if (AnimationState* s = GetState(n)) s->time = 0.0f;
}

// A clip that is fading out still counts as playing until its weight reaches 0.
bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view n) const {
    for (const auto& s : states_)
        if (s->name_ == n) return s->enabled;
    return false;
}

void Animation::Advance(float dt) {
    // Waiting until here lets code that runs after enabling choose another clip or call Stop
    // first.
    if (pendingAutoPlay_) {
        pendingAutoPlay_ = false;
        if (playAutomatically && clip) Play();
    }
    GamePass pass;  // an event receiver may destroy this component: the loop stops
    // Snapshot: event receivers may add or remove clips.
    std::vector<AnimationState*> active;
    for (auto& s : states_)
        if (s->enabled) active.push_back(s.get());
    // Compares addresses only, so it may be asked about a state that has been destroyed.
    auto present = [this](const AnimationState* s) {
        for (const auto& own : states_)
            if (own.get() == s) return true;
        return false;
    };
    for (AnimationState* s : active) {
        if (!present(s)) continue;  // removed by an event receiver
        if (s->fadeSpeed_ > 0.0f) {
            const float step = s->fadeSpeed_ * dt;
            // Min and Max return the target itself on arrival, which makes the exact comparison
            // below reliable.
            s->weight = s->weight < s->targetWeight_ ? Mathf::Min(s->weight + step, s->targetWeight_)
                                                     : Mathf::Max(s->weight - step, s->targetWeight_);
            if (s->weight == s->targetWeight_) {
                s->fadeSpeed_ = 0.0f;
                if (s->stopWhenFaded_ && s->weight <= 0.0f) {
                    StopState(*s);
                    // A state that has faded out delivers no events in this frame.
                    continue;
                }
            }
        }
        const float before = s->time;
        s->time += dt * s->speed;
        const float len = s->length();
        const WrapMode mode = ModeOf(*s);
        const bool loops = mode == WrapMode::Loop || mode == WrapMode::PingPong;
        // Events need forward movement: a zero step or a negative speed delivers none.
        if (s->clip_ && s->time > before) {
            // A clip that ends this frame also delivers the events at its very end.
            const float to = loops || s->time < len ? s->time : len + 1e-4f;
            s->clip_->FireEvents(*gameObject(), before, to, loops);
            // Receivers have run by now: the component may be going away, or this state may have
            // been removed, so neither is touched before these checks.
            if (isDestroying()) return;
            if (!present(s)) continue;
        }
        // Comes after the events, as stopping resets the time; states in other modes stay enabled
        // past the length.
        if ((mode == WrapMode::Once || mode == WrapMode::Default) && s->time >= len) StopState(*s);
    }
}

void Animation::OnEnable() {
    AnimationService::Get().AddAnimation(this);
    pendingAutoPlay_ = true;
}

void Animation::OnDisable() {
    pendingAutoPlay_ = false;
    // Find, unlike Get, can answer null, so disabling also works when no engine is current.
    if (AnimationService* s = AnimationService::Find()) s->RemoveAnimation(this);
}

}  // namespace engine
