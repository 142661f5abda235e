/*
 * Computes the easing curves, with Do() choosing one by type and mode. In curves start slowly, Out
 * curves end slowly, and the combined modes join two scaled halves at t = 0.5. Input is not
 * clamped, and the Back curves leave the range 0 to 1 on purpose of their formula, so a caller
 * needing bounded values must clamp.
 */
#include "foundation/tween/Easing.h"

#include <cmath>

namespace Vantor::Tween {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2.0f;
float Pow2(float x) { return std::pow(2.0f, x); }
float Pow5(float x) { return x * x * x * x * x; }
}  // namespace

// The power never reaches zero, so the curve starts at about 0.001 rather than 0; t = 0.5 gives
// 2^-5 = 0.03125 and t = 1 gives exactly 1.
float Easing::ExponentialIn(float t) { return Pow2(10.0f * (t - 1.0f)); }
// Mirror case: starts at exactly 0 but ends at about 0.999, so callers that need an exact end must
// set it themselves.
float Easing::ExponentialOut(float t) { return 1.0f - Pow2(-10.0f * t); }
float Easing::ExponentialInOut(float t) {
    return t < 0.5f ? 0.5f * Pow2(10.0f * (2.0f * t - 1.0f)) : 1.0f - 0.5f * Pow2(-10.0f * (2.0f * t - 1.0f));
}
// The halves meet only approximately, at about 0.4995 from the left and 0.5005 at t = 0.5.
float Easing::ExponentialOutIn(float t) {
    return t < 0.5f ? 0.5f * (1.0f - Pow2(-20.0f * t)) : 0.5f * (Pow2(20.0f * (t - 1.0f)) + 1.0f);
}

float Easing::QuinticIn(float t) { return Pow5(t); }
float Easing::QuinticOut(float t) { return Pow5(t - 1.0f) + 1.0f; }
// The factor 16 makes the halves meet, as 16 * 0.5^5 = 0.5; t = 0.25 gives 0.015625.
float Easing::QuinticInOut(float t) { return t < 0.5f ? 16.0f * Pow5(t) : 16.0f * Pow5(t - 1.0f) + 1.0f; }
// No branch is needed because an odd power keeps the sign: t = 0.25 gives 0.5 * (1 - 0.03125) =
// 0.484375.
float Easing::QuinticOutIn(float t) { return 0.5f * (Pow5(2.0f * t - 1.0f) + 1.0f); }

float Easing::QuadraticIn(float t) { return t * t; }
float Easing::QuadraticOut(float t) { return -t * (t - 2.0f); }
// The second half is 1 - 2(1 - t)^2 multiplied out; t = 0.75 gives 3 - 1.125 - 1 = 0.875.
float Easing::QuadraticInOut(float t) { return t < 0.5f ? 2.0f * t * t : 4.0f * t - 2.0f * t * t - 1.0f; }
float Easing::QuadraticOutIn(float t) { return t < 0.5f ? 2.0f * t - 2.0f * t * t : 2.0f * t * t - 2.0f * t + 1.0f; }

float Easing::SinusoidalIn(float t) { return 1.0f - std::cos(t * kHalfPi); }
float Easing::SinusoidalOut(float t) { return std::sin(t * kHalfPi); }
float Easing::SinusoidalInOut(float t) { return 0.5f * (1.0f - std::cos(kPi * t)); }
float Easing::SinusoidalOutIn(float t) {
    return t < 0.5f ? 0.5f * std::sin(2.0f * t * kHalfPi) : 0.5f * (2.0f - std::cos(2.0f * t * kHalfPi - kHalfPi));
}

float Easing::BounceOut(float t) {
    if (t < 0.36363637f) return 7.5625f * t * t;
    if (t < 0.72727275f) {
        t -= 0.54545456f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 0.90909094f) {
        t -= 0.8181818f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 0.95454544f;
    return 7.5625f * t * t + 0.984375f;
}
// BounceOut reversed in time and value: t = 0.5 gives 1 - 0.765625 = 0.234375.
float Easing::BounceIn(float t) { return 1.0f - BounceOut(1.0f - t); }
float Easing::BounceInOut(float t) {
    return t < 0.5f ? 0.5f * (1.0f - BounceOut(1.0f - 2.0f * t)) : 0.5f * BounceOut(2.0f * t - 1.0f) + 0.5f;
}

// Negative until t is about 0.63, which is the pull back before the move; t = 0.5 gives about
// -0.088.
float Easing::BackIn(float t) { return t * t * (2.70158f * t - 1.70158f); }
// BackIn mirrored, so it passes 1 before settling; t = 0.5 gives about 1.088.
float Easing::BackOut(float t) {
    const float u = t - 1.0f;
    return u * u * (2.70158f * u + 1.70158f) + 1.0f;
}
float Easing::BackInOut(float t, float s) {
    s *= 1.525f;
    // Doubling t lets each half run over a full unit: u goes from 0 to 1 in the first, and from -1
    // to 0 in the second after 2 is subtracted. With the default s, t = 0.25 gives about -0.1.
    float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
    u -= 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}

// Linear ignores the mode. Bounce and Back have no OutIn curve, so that mode falls to their InOut,
// as does an unknown mode for the curved types; an unknown type returns t unchanged.
float Easing::Do(float t, EasingType type, EasingMode mode) {
    switch (type) {
        case EasingType::Linear: return t;
        case EasingType::Exponential:
            switch (mode) {
                case EasingMode::In: return ExponentialIn(t);
                case EasingMode::Out: return ExponentialOut(t);
                case EasingMode::OutIn: return ExponentialOutIn(t);
                default: return ExponentialInOut(t);
            }
        case EasingType::Quintic:
            switch (mode) {
                case EasingMode::In: return QuinticIn(t);
                case EasingMode::Out: return QuinticOut(t);
                case EasingMode::OutIn: return QuinticOutIn(t);
                default: return QuinticInOut(t);
            }
        case EasingType::Quadratic:
            switch (mode) {
                case EasingMode::In: return QuadraticIn(t);
                case EasingMode::Out: return QuadraticOut(t);
                case EasingMode::OutIn: return QuadraticOutIn(t);
                default: return QuadraticInOut(t);
            }
        case EasingType::Sinusoidal:
            switch (mode) {
                case EasingMode::In: return SinusoidalIn(t);
                case EasingMode::Out: return SinusoidalOut(t);
                case EasingMode::OutIn: return SinusoidalOutIn(t);
                default: return SinusoidalInOut(t);
            }
        case EasingType::Bounce:
            switch (mode) {
                case EasingMode::In: return BounceIn(t);
                case EasingMode::Out: return BounceOut(t);
                default: return BounceInOut(t);
            }
        case EasingType::Back:
            switch (mode) {
                case EasingMode::In: return BackIn(t);
                case EasingMode::Out: return BackOut(t);
                default: return BackInOut(t);
            }
    }
    return t;
}

}  // namespace Vantor::Tween
