/*
 * Turns the screen size or density into a scale factor and hands it to the canvas on the same
 * object, along with its reference pixels per unit. The canvas uses the factor when it is next
 * placed, so the scaler has to run before the placement for both to agree within one update.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/app/Display.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {
namespace {

float UnitsPerInch(CanvasScaler::Unit unit) {
    switch (unit) {
        case CanvasScaler::Unit::Centimeters: return 2.54f;
        case CanvasScaler::Unit::Millimeters: return 25.4f;
        case CanvasScaler::Unit::Inches: return 1;
        case CanvasScaler::Unit::Points: return 72;
        case CanvasScaler::Unit::Picas: return 6;
    }
    return 1;
}

}  // namespace

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            // A zero or negative size would break the divisions and logarithms below, so the
            // factor falls back to 1.
            if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
                return 1;
            const float sx = screen.x / referenceResolution.x;
            const float sy = screen.y / referenceResolution.y;
            switch (screenMatchMode) {
                // The smaller ratio keeps the canvas at least as large as the reference on both
                // axes; Shrink takes the larger, so it is never larger than the reference on
                // either.
                case ScreenMatchMode::Expand: return std::min(sx, sy);
                case ScreenMatchMode::Shrink: return std::max(sx, sy);
                default: {
                    const float w = Mathf::Clamp01(matchWidthOrHeight);
                    // Blending logarithms makes doubling one axis and halving the other cancel out
                    // at 0.5. With ratios 2 and 1 at 0.5 the logarithms are 1 and 0, and the
                    // factor is 2^0.5, about 1.41.
                    return std::pow(2.0f, Mathf::Lerp(std::log2(sx), std::log2(sy), w));
                }
            }
        }
        case ScaleMode::ConstantPhysicalSize: {
            const float current = dpi > 0 ? dpi : fallbackScreenDPI;
            // Pixels per chosen unit: 96 dpi in points gives 96 / 72, about 1.33.
            return current / UnitsPerInch(physicalUnit);
        }
    }
    return 1;
}

void CanvasScaler::Handle() {
    Handle({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, Screen::dpi());
}

void CanvasScaler::Handle(Vector2 screen, float dpi) {
    Canvas* canvas = GetComponent<Canvas>();
    // Nested and world-space canvases are left untouched, as is an object without a canvas.
    if (!canvas || !canvas->isRootCanvas() || !canvas->isScreenSpace()) return;
    // The factor is worked out again only when one of its inputs changed (the screen is the
    // same frame after frame, and a blended match takes a power and two logarithms).
    const std::array<std::uint32_t, 11> inputs{static_cast<std::uint32_t>(uiScaleMode),
                                               static_cast<std::uint32_t>(screenMatchMode),
                                               static_cast<std::uint32_t>(physicalUnit),
                                               std::bit_cast<std::uint32_t>(scaleFactor),
                                               std::bit_cast<std::uint32_t>(referenceResolution.x),
                                               std::bit_cast<std::uint32_t>(referenceResolution.y),
                                               std::bit_cast<std::uint32_t>(matchWidthOrHeight),
                                               std::bit_cast<std::uint32_t>(fallbackScreenDPI),
                                               std::bit_cast<std::uint32_t>(screen.x),
                                               std::bit_cast<std::uint32_t>(screen.y),
                                               std::bit_cast<std::uint32_t>(dpi)};
    // Comparing bits rather than floats lets a NaN input match itself instead of forcing a new
    // computation each time. An input added to ComputeScaleFactor must join the array too, or
    // changing it would leave the old factor in place.
    if (!computed_ || inputs != lastInputs_) {
        lastFactor_ = ComputeScaleFactor(screen, dpi);
        lastInputs_ = inputs;
        computed_ = true;
    }
    // Set even when nothing was recomputed, which overwrites a factor set elsewhere. The canvas
    // ignores zero and negative values and keeps its previous factor.
    canvas->SetScaleFactor(lastFactor_);
    if (uiScaleMode == ScaleMode::ConstantPhysicalSize) {
        // With the defaults, 100 * 72 / 96 gives 75.
        canvas->referencePixelsPerUnit = referencePixelsPerUnit * UnitsPerInch(physicalUnit) / defaultSpriteDPI;
    } else {
        canvas->referencePixelsPerUnit = referencePixelsPerUnit;
    }
}

}  // namespace engine::ui
