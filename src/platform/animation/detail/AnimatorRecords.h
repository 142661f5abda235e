#pragma once
// The animator's internal records: queued play requests, parameter values
// and the running state of each layer. Only the animator's sources include this.

#include <memory>
#include <optional>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace engine {

struct Animator::Request {
    int state = -1;
    float time = kNoTime;  // normalised, or seconds when fixed
    bool crossFade = false;
    bool fixed = false;
    float duration = 0.0f;
    float transitionTime = 0.0f;
};

struct Animator::Param {
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    int hash = 0;
    float f = 0.0f;
    int i = 0;
    bool b = false;
    float dampVelocity = 0.0f;
};

struct Animator::Layer {
    int current = -1;
    float currentTime = 0.0f;  // normalised
    int next = -1;
    float nextTime = 0.0f;
    float elapsed = 0.0f;   // seconds into the transition
    float duration = 0.0f;  // seconds
    bool anyState = false;
    int transitionHash = 0;
    float weight = 0.0f;
    bool enterPending = false;
    std::optional<Animator::Request> pending;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state, made on first enter
    std::vector<bool> made;
    AnimatorIKFrame ik;
};

}  // namespace engine
