#pragma once
// Sets the scale factor of the canvas on its object: constant, from the screen
// size against a reference resolution, or from the screen density.

#include <array>
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"

namespace engine::ui {

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, in between a logarithmic blend.
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;
    Unit physicalUnit = Unit::Points;
    float fallbackScreenDPI = 96;
    float defaultSpriteDPI = 96;

    // The scale factor for a screen of that size and density.
    float ComputeScaleFactor(Vector2 screenSize, float dpi) const;
    // Sets the canvas' scale factor from the current screen.
    void Handle();
    // The same for a screen of that size and density (read once by a caller that handles many).
    void Handle(Vector2 screenSize, float dpi);

private:
    // ComputeScaleFactor's inputs as bits at its last call from Handle, and its answer.
    std::array<std::uint32_t, 11> lastInputs_{};
    float lastFactor_ = 0;
    bool computed_ = false;
};

}  // namespace engine::ui
