#pragma once
// A colour gradient: colour keys and alpha keys over 0..1, evaluated by
// linear blending between the keys around a time (clamped to the first and
// last key outside them). Without keys it evaluates to opaque white.

#include <vector>

#include "platform/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color = Color::white();
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
public:
    enum class Mode { Blend, Fixed };

    Mode mode = Mode::Blend;

    // Keys are kept sorted by time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
