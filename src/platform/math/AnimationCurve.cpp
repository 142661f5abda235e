/*
 * Stores keys sorted by time and evaluates the curve through them. Evaluate first maps a time
 * outside the key range back into it by the wrap modes, then EvaluateInside finds the surrounding
 * pair of keys by binary search and Hermite blends them. That search needs the order kept: the
 * constructors and SetKeys sort, while AddKey inserts in place and MoveKey goes through AddKey.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

// Stable, so keys that share a time keep their given order; at exactly that time the last of them
// supplies the value.
void AnimationCurve::Sort() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}};
    // Using the line's own slope as the tangent at both ends makes the cubic reduce to a straight
    // line.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}};
    return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, value, 0.0f, 0.0f}};
    return AnimationCurve{{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}};
}

namespace {

float Hermite(const Keyframe& k0, const Keyframe& k1, float t) {
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    // Tested before the blend, where an infinite tangent would turn the result into infinity or
    // NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The weights give k0.value at s = 0 and k1.value at s = 1. Tangents are per time unit while s
    // runs from 0 to 1, hence the factor dt. With flat tangents and values 0 and 1, s = 0.25 gives
    // h01 = 0.15625.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float Wrap(WrapMode mode, float t, float start, float length) {
    switch (mode) {
        case WrapMode::Loop: return start + Mathf::Repeat(t - start, length);
        case WrapMode::PingPong: return start + Mathf::PingPong(t - start, length);
        case WrapMode::Default:
        case WrapMode::Clamp:
        case WrapMode::ClampForever: break;
    }
    return Mathf::Clamp(t, start, start + length);
}

}  // namespace

// Needs at least one key, which Evaluate checks first.
float AnimationCurve::EvaluateInside(float t) const {
    // First key whose time is greater than t; the segment is [it - 1, it].
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    if (it == keys_.begin()) return keys_.front().value;
    if (it == keys_.end()) return keys_.back().value;
    return Hermite(*(it - 1), *it, t);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    // NaN has no place in the key order, so it takes the first key's value.
    if (keys_.size() == 1 || std::isnan(t)) return keys_.front().value;
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float length = end - start;
    // A range of zero length cannot be repeated, so wrapping is skipped. Times equal to start or
    // end are not wrapped either, so a looping curve still reaches its last key.
    if (length > 0.0f) {
        if (t < start) t = Wrap(preWrapMode, t, start, length);
        else if (t > end) t = Wrap(postWrapMode, t, start, length);
    }
    return EvaluateInside(t);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // The first key not earlier than the new one is both the only place to look for a duplicate
    // time and the insertion point.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float v) { return k.time < v; });
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    // Only the new key gets smoothed; its neighbours keep their tangents.
    const int index = AddKey(Keyframe{time, value, 0.0f, 0.0f});
    if (index >= 0) SmoothTangents(index);
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // Copied because the time may be replaced, and because key may refer to an element that the
    // erase shifts.
    Keyframe moved = key;
    for (int i = 0; i < length(); ++i) {
        if (i != index && keys_[static_cast<std::size_t>(i)].time == key.time) {
            moved.time = keys_[static_cast<std::size_t>(index)].time;
            break;
        }
    }
    keys_.erase(keys_.begin() + index);
    return AddKey(moved);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index) {
    if (index < 0 || index >= length()) return;
    const std::size_t i = static_cast<std::size_t>(index);
    Keyframe& k = keys_[i];
    float slope = 0.0f;
    if (keys_.size() > 1) {
        // An end key stands in for its own missing neighbour, giving a one-sided slope. Between
        // neighbours (0, 0) and (2, 4) the slope is 2, whatever the middle key's value.
        const Keyframe& prev = keys_[i > 0 ? i - 1 : i];
        const Keyframe& next = keys_[i + 1 < keys_.size() ? i + 1 : i];
        if (next.time > prev.time) slope = (next.value - prev.value) / (next.time - prev.time);
    }
    k.inTangent = slope;
    k.outTangent = slope;
}

}  // namespace engine
