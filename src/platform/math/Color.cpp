/*
 * Converts colours between gamma and linear space, RGB and HSV, floats and bytes, and to text.
 * Float colours may exceed 1 until a step clamps them, which every conversion to bytes does
 * through ToByte.
 */
#include "platform/math/Color.h"

#include <cmath>

#include "platform/math/Format.h"

namespace engine {

// Alpha is coverage rather than light, so it passes through unchanged here and in gamma().
Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

std::string Color::ToString() const {
    using math_detail::FormatFixed;
    return "RGBA(" + FormatFixed(r, 3) + ", " + FormatFixed(g, 3) + ", " + FormatFixed(b, 3) + ", " +
           FormatFixed(a, 3) + ")";
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    const float maxc = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
    const float minc = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    const float delta = maxc - minc;
    v = maxc;
    s = maxc > 0.0f ? delta / maxc : 0.0f;
    // Greys have no hue, and returning here avoids dividing by zero.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    // The largest component picks the third of the colour wheel, and the other two give the
    // offset. For (1, 0.5, 0) the hue is 0.5 / 6, about 0.083.
    if (maxc == c.r)
        hue = (c.g - c.b) / delta;
    else if (maxc == c.g)
        hue = 2.0f + (c.b - c.r) / delta;
    else
        hue = 4.0f + (c.r - c.g) / delta;
    hue /= 6.0f;
    // Reds with more blue than green come out negative and wrap to the top of the range.
    if (hue < 0.0f) hue += 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    // Hue is cyclic, so 1.25 acts as 0.25.
    h = h - std::floor(h);
    const float h6 = h * 6.0f;
    // For a tiny negative hue the subtraction above can round to exactly 1, giving 6 here; the
    // remainder brings it back to sector 0.
    const int sector = static_cast<int>(std::floor(h6)) % 6;
    const float f = h6 - std::floor(h6);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    Color c;
    switch (sector) {
        case 0: c = {v, t, p, 1.0f}; break;
        case 1: c = {q, v, p, 1.0f}; break;
        case 2: c = {p, v, t, 1.0f}; break;
        case 3: c = {p, q, v, 1.0f}; break;
        case 4: c = {t, p, v, 1.0f}; break;
        default: c = {v, p, q, 1.0f}; break;
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

namespace {

std::uint8_t ToByte(float f) {
    // NaN is handled first, since converting it to an integer is undefined.
    if (std::isnan(f)) return 0;
    return static_cast<std::uint8_t>(std::nearbyint(Mathf::Clamp01(f) * 255.0f));
}

std::uint8_t LerpByte(std::uint8_t x, std::uint8_t y, float t) {
    // The bytes promote to int, so y - x may be negative.
    return static_cast<std::uint8_t>(Mathf::Clamp(std::nearbyint(x + (y - x) * t), 0.0f, 255.0f));
}

}  // namespace

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
    t = Mathf::Clamp01(t);
    return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

std::string Color32::ToString() const {
    return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
           std::to_string(a) + ")";
}

}  // namespace engine
