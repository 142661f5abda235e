/*
 * Gathers stateless scalar helpers for clamping, interpolation, angles, wrapping and rounding.
 * Float and int overloads do the work; the templates catch mixed argument types and cast them so
 * that the call lands on one of those. The angle functions build on DeltaAngle, which builds on
 * Repeat, so wrapping is decided in one place. Conversions to int pass through ToIntSaturated, and
 * the list forms of Min and Max through Extreme.
 */
#pragma once

#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>
#include <span>
#include <type_traits>

namespace engine {

// Scalar maths in the engine's conventions: angles in degrees where the name says "Angle",
// radians for the trigonometric functions, single precision throughout.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // Smallest positive float (a denormal), as the engine's float epsilon.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;

    // --- Clamping, min/max, sign ---------------------------------------------------------
    static constexpr float Clamp(float value, float min, float max) {
        // A NaN value fails both comparisons and is returned unchanged.
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    // Mixed argument types: integral when all are integral, float otherwise.
    template <typename A, typename B, typename C>
        requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && std::is_arithmetic_v<C>)
    static constexpr auto Clamp(A value, B min, C max) {
        // The casts make all three types equal, so the plain overload is an exact match and the
        // template does not call itself. Clamp(5, 0, 2.5f) gives 2.5f.
        if constexpr (std::is_integral_v<A> && std::is_integral_v<B> && std::is_integral_v<C>)
            return Clamp(static_cast<int>(value), static_cast<int>(min), static_cast<int>(max));
        else
            return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // If either argument is NaN the comparison is false and b is returned; Max behaves the same.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    template <typename A, typename B>
        requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B>)
    static constexpr auto Min(A a, B b) {
        if constexpr (std::is_integral_v<A> && std::is_integral_v<B>)
            return Min(static_cast<int>(a), static_cast<int>(b));
        else
            return Min(static_cast<float>(a), static_cast<float>(b));
    }
    template <typename A, typename B>
        requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B>)
    static constexpr auto Max(A a, B b) {
        if constexpr (std::is_integral_v<A> && std::is_integral_v<B>)
            return Max(static_cast<int>(a), static_cast<int>(b));
        else
            return Max(static_cast<float>(a), static_cast<float>(b));
    }
    // Of a list: 0 when the list is empty.
    static constexpr float Min(std::span<const float> values) { return Extreme(values, false); }
    static constexpr float Max(std::span<const float> values) { return Extreme(values, true); }
    static constexpr int Min(std::span<const int> values) { return Extreme(values, false); }
    static constexpr int Max(std::span<const int> values) { return Extreme(values, true); }
    static constexpr float Min(std::initializer_list<float> values) { return Min(std::span<const float>(values.begin(), values.size())); }
    static constexpr float Max(std::initializer_list<float> values) { return Max(std::span<const float>(values.begin(), values.size())); }
    static constexpr int Min(std::initializer_list<int> values) { return Min(std::span<const int>(values.begin(), values.size())); }
    static constexpr int Max(std::initializer_list<int> values) { return Max(std::span<const int>(values.begin(), values.size())); }

    static constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    template <typename A>
        requires std::is_arithmetic_v<A>
    static constexpr auto Abs(A v) {
        if constexpr (std::is_integral_v<A>)
            return Abs(static_cast<int>(v));
        else
            return Abs(static_cast<float>(v));
    }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // --- Interpolation -----------------------------------------------------------------------
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Descending ranges work too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. Equal ends
    // would divide by zero, so they give 0.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    static constexpr float SmoothStep(float from, float to, float t) {
        // The clamp must come first, since the cubic below turns back outside 0..1.
        t = Clamp01(t);
        // This is 3t^2 - 2t^3, level at both ends: t = 0.25 becomes 0.15625, so going from 0 to 10
        // gives 1.5625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        // Returning target itself once it is within reach stops the value from stepping back and
        // forth around it. A negative maxDelta never passes this test and moves current away from
        // target.
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    // --- Angles (degrees) --------------------------------------------------------------------
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // Repeat brings the difference into one positive turn, and the far half is then folded to
        // negative: 10 to 350 is 340, which becomes -20.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        // A target within reach is returned as given, not as current + delta. Otherwise the step
        // is left unwrapped: from 350 towards 20 by 10 gives 360.
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // Critically damped spring towards target; velocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);

    // --- Wrapping ----------------------------------------------------------------------------
    // t wrapped into [0, length].
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // t bounced back and forth in [0, length].
    static float PingPong(float t, float length) {
        // A full trip there and back is two lengths. With length 3, t = 4 stays 4 and folds to 3 -
        // 1 = 2.
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }

    // --- Comparison --------------------------------------------------------------------------
    static constexpr bool Approximately(float a, float b) {
        // The tolerance is relative, a millionth of the larger magnitude. The Epsilon term is a
        // floor that lets 0 equal 0 under the strict less-than; against 0 only values below eight
        // Epsilon pass, so 1e-10 does not.
        return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // --- Rounding (halves go to the even neighbour) ---------------------------------------
    // The ...ToInt functions saturate at the int range and give 0 for NaN.
    static float Round(float f) { return std::nearbyint(f); }
    // nearbyint follows the current floating-point rounding mode; in the default one 2.5 gives 2
    // and 3.5 gives 4.
    static int RoundToInt(float f) { return ToIntSaturated(std::nearbyint(f)); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static int FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
    static int CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }

    // --- Elementary functions ----------------------------------------------------------------
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    // --- Powers of two -----------------------------------------------------------------------
    static constexpr bool IsPowerOfTwo(int value) { return (value & (value - 1)) == 0; }
    static constexpr int NextPowerOfTwo(int value) {
        if (value <= 0) return 0;
        // Subtracting first keeps exact powers unchanged: 8 becomes 7 and ends at 8, while 9
        // becomes 8 and ends at 16.
        unsigned v = static_cast<unsigned>(value) - 1u;
        // Each shift doubles the run of ones below the top bit until 32 bits are covered; adding 1
        // then carries into the next power.
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        v |= v >> 16;
        return static_cast<int>(v + 1u);
    }
    static constexpr int ClosestPowerOfTwo(int value) {
        if (value <= 0) return 0;
        int next = NextPowerOfTwo(value);
        int prev = next >> 1;
        // Reached for value 1, which has no lower power to compare with.
        if (prev == 0) return next;
        // A tie goes up: 6 is 2 away from both 4 and 8 and gives 8, while 5 gives 4.
        return (value - prev) < (next - value) ? prev : next;
    }

    // --- Colour space (sRGB transfer curve) ------------------------------------------------
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);

    // Improved Perlin noise sampled on the z = 0 plane, mapped to [0, 1]. Deterministic;
    // integer coordinates give exactly 0.5.
    static float PerlinNoise(float x, float y);

private:
    // Expects a value already rounded by the caller, because the cast alone would cut towards
    // zero.
    static constexpr int ToIntSaturated(float whole) {
        if (whole != whole) return 0;
        // 2^31 is exact as a float while the largest int is not, hence the test with >=. Casting a
        // float outside the int range is undefined, so the limits must be checked before the cast.
        if (whole >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (whole <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(whole);
    }

    template <typename T>
    static constexpr T Extreme(std::span<const T> values, bool greatest) {
        if (values.empty()) return T{};
        // Starting from the first element instead of 0 keeps all-negative lists right: the
        // greatest of {-3, -1} is -1.
        T m = values[0];
        for (T v : values)
            if (greatest ? v > m : v < m) m = v;
        return m;
    }
};

}  // namespace engine
