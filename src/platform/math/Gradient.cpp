/*
 * Evaluates a colour gradient whose colour and alpha keys are separate lists with their own times.
 * SetKeys sorts both, which Sample's search depends on, and Evaluate samples each list at the same
 * clamped time and joins the results.
 */
#include "platform/math/Gradient.h"

#include <algorithm>

#include "platform/math/Mathf.h"

namespace engine {

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // Stable, so keys with equal times keep the caller's order.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

namespace {
// The blend of the keys around t: value(key) of the neighbours and the fraction between them.
template <class K, class V, class F>
V Sample(const std::vector<K>& keys, float t, Gradient::Mode mode, V none, F value) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return value(keys.front());
    if (t >= keys.back().time) return value(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key at or after t, so t lies between keys i - 1 and i.
        if (t > keys[i].time) continue;
        const K& a = keys[i - 1];
        const K& b = keys[i];
        // Fixed takes the key to the right: with keys at 0 and 0.5, t = 0.2 gives the one at 0.5.
        if (mode == Gradient::Mode::Fixed) return value(b);
        const float span = b.time - a.time;
        const float f = span > 0 ? (t - a.time) / span : 1.0f;
        return value(a) + (value(b) - value(a)) * f;
    }
    return value(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float time) const {
    const float t = Mathf::Clamp01(time);
    // Carries only three components, so the alpha inside a colour key is ignored.
    struct RGB {
        float r, g, b;
        RGB operator+(const RGB& o) const { return {r + o.r, g + o.g, b + o.b}; }
        RGB operator-(const RGB& o) const { return {r - o.r, g - o.g, b - o.b}; }
        RGB operator*(float f) const { return {r * f, g * f, b * f}; }
    };
    // Without colour keys the result is white; without alpha keys it is opaque.
    const RGB rgb = Sample(colorKeys_, t, mode, RGB{1, 1, 1},
                           [](const GradientColorKey& k) { return RGB{k.color.r, k.color.g, k.color.b}; });
    const float a = Sample(alphaKeys_, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return Color{rgb.r, rgb.g, rgb.b, a};
}

}  // namespace engine
