#pragma once
// What an animator reports about a state and a transition of a layer.

#include <memory>
#include <string_view>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorHash.h"

namespace engine {

struct AnimatorStateInfo {
    int fullPathHash = 0;   // "<layer>.<state>"
    int shortNameHash = 0;  // "<state>"
    int nameHash = 0;       // same as fullPathHash
    int tagHash = 0;
    // Whole part: completed loops; fraction: progress in the current one.
    float normalizedTime = 0.0f;
    // Seconds of one pass of the state at its own speed.
    float length = 0.0f;
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;

    // By state name or "<layer>.<state>" path.
    bool IsName(std::string_view name) const {
        const int h = AnimatorNameHash(name);
        return h == fullPathHash || h == shortNameHash;
    }
    bool IsTag(std::string_view tag) const { return AnimatorNameHash(tag) == tagHash; }
};

struct AnimatorTransitionInfo {
    int fullPathHash = 0;  // "<layer>.<from> -> <layer>.<to>"
    int nameHash = 0;      // the transition's own name, when it has one
    float normalizedTime = 0.0f;  // progress of the transition, 0 to 1
    float duration = 0.0f;        // seconds
    bool anyState = false;
    bool IsName(std::string_view name) const { return AnimatorNameHash(name) == nameHash; }
};

struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 0.0f;
};

}  // namespace engine
