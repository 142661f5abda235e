#pragma once

#include <initializer_list>
#include <vector>

#include "platform/math/WrapMode.h"

namespace engine {

// A key of an AnimationCurve: value at time, with the slopes (value per time unit) on the left and
// right of the key. An infinite slope makes the segment on that side hold its left value (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A scalar function of time defined by keys, cubic Hermite between neighbours.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: a smooth start and stop.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // Value at time t (0 for a curve without keys).
    float Evaluate(float t) const;

    // Inserts a key at its place in time and returns its index, or -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    // Adds a key whose tangents follow its neighbours smoothly.
    int AddKey(float time, float value);
    // Replaces key `index` (re-sorting it by time) and returns its new index; -1 for a bad index. When
    // another key already has the new time, the moved key keeps its old time.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    // Sets both tangents of key `index` to the slope through its neighbours.
    void SmoothTangents(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    float EvaluateInside(float t) const;
    void Sort();

    std::vector<Keyframe> keys_;
};

}  // namespace engine
