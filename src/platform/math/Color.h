/*
 * Defines a float colour for arithmetic and a byte colour for compact storage, with conversions
 * between them. Color's operators and LerpUnclamped never clamp, so intermediate results may leave
 * [0, 1]; going to Color32 through FromColor clamps and rounds, which loses that range. Color
 * compares approximately through Vector4, while Color32 compares exactly.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/math/Mathf.h"
#include "platform/math/Vector4.h"

namespace engine {

// Linear RGBA colour with float components, normally in [0, 1]. Alpha defaults to opaque, so
// Color{r, g, b} is an opaque colour.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // A default Color is therefore opaque black, not transparent; clear() gives zero alpha.
    float a = 1.0f;
    // Constructors as well as brace initialisation, so Color(r, g, b, a) also builds where parenthesised
    // aggregate initialisation is not supported (clang before 16).
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Not the pure (1, 1, 0): green is slightly lower and blue slightly above 0.
    static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // No range check: any index other than 0, 1 or 2 selects alpha.
    constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    // Weighted brightness that ignores alpha. The weights add up to 1, so white gives 1 and a grey
    // gives its own level.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha is left out; the result is above 1 for colours brighter than the normal range.
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    Color linear() const;
    Color gamma() const;
    // "RGBA(1.000, 0.000, 0.000, 1.000)"
    std::string ToString() const;

    // A t outside [0, 1] extrapolates: from 0 to 1 with t = 2 a component becomes 2. Alpha is
    // blended like the others.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    // Hue, saturation and value in [0, 1].
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // With hdr left true, a v above 1 gives components above 1; false clamps them. The result is
    // always opaque.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

// The operators treat alpha like any other component, so adding two opaque colours gives an alpha
// of 2, and scaling by 0.5 also halves the opacity.
constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
constexpr Color operator*(float d, const Color& x) { return x * d; }
constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
constexpr Color& operator+=(Color& x, const Color& y) { return x = x + y; }
constexpr Color& operator-=(Color& x, const Color& y) { return x = x - y; }
constexpr Color& operator*=(Color& x, const Color& y) { return x = x * y; }
constexpr Color& operator*=(Color& x, float d) { return x = x * d; }
// Approximate, as vectors: equal when closer than 1e-5.
constexpr bool operator==(const Color& x, const Color& y) {
    // Comparing as Vector4 includes alpha, so colours that differ only in opacity are unequal.
    return Vector4{x.r, x.g, x.b, x.a} == Vector4{y.r, y.g, y.b, y.a};
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// Components map in order, r to x through a to w, and ToColor reverses this without loss.
constexpr Vector4 ToVector4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
constexpr Color ToColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

// RGBA colour with byte components.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // Components clamped to [0, 1] and rounded to the nearest byte.
    static Color32 FromColor(const Color& c);
    // 255 maps to exactly 1 and 128 to about 0.502. FromColor rounds to the nearest byte, so
    // converting back returns the same bytes.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // Clamps t, so the result stays between the two colours.
    static Color32 Lerp(Color32 x, Color32 y, float t);
    // "RGBA(255, 0, 0, 255)"
    std::string ToString() const;

    // Exact comparison, unlike Color's.
    constexpr bool operator==(const Color32&) const = default;
};

inline Color ToColor(Color32 c) { return c.ToColor(); }
inline Color32 ToColor32(const Color& c) { return Color32::FromColor(c); }

}  // namespace engine
