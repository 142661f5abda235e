/*
 * Offers each easing curve as a stateless function, plus Do() to select one at run time from two
 * enums. Results may fall outside 0 to 1 for the Back curves.
 */
#pragma once
// Easing functions of the kit's tweens: t in [0, 1] to an eased value.

namespace Vantor::Tween {

// Zero is Exponential, so a value-initialised EasingType is not Linear. The numbers are explicit,
// and changing them alters the meaning of any value kept as an integer.
enum class EasingType { Exponential = 0, Linear = 1, Quintic = 2, Quadratic = 3, Sinusoidal = 4, Bounce = 5, Back = 6 };
enum class EasingMode { In = 0, Out = 1, InOut = 2, OutIn = 3 };

struct Easing {
    // Not every type has every mode; the implementation maps missing ones to InOut.
    static float Do(float t, EasingType type, EasingMode mode);

    static float ExponentialIn(float t);
    static float ExponentialOut(float t);
    static float ExponentialInOut(float t);
    static float ExponentialOutIn(float t);
    static float QuinticIn(float t);
    static float QuinticOut(float t);
    static float QuinticInOut(float t);
    static float QuinticOutIn(float t);
    static float QuadraticIn(float t);
    static float QuadraticOut(float t);
    static float QuadraticInOut(float t);
    static float QuadraticOutIn(float t);
    static float SinusoidalIn(float t);
    static float SinusoidalOut(float t);
    static float SinusoidalInOut(float t);
    static float SinusoidalOutIn(float t);
    static float BounceIn(float t);
    static float BounceOut(float t);
    static float BounceInOut(float t);
    static float BackIn(float t);
    static float BackOut(float t);
    // s: the overshoot (1.70158 by default; scaled by 1.525 for the halves).
    static float BackInOut(float t, float s = 1.70158f);
};

}  // namespace Vantor::Tween
