/*
 * Parameter sets for the visual effects, built so that a profile can own, copy and look them up
 * through one base class. Each concrete effect passes itself to the template in the middle, which
 * supplies its Clone(), so it adds only a name and default values. Nothing here draws.
 */
#pragma once
// The effects of the post-processing stack. Each has an `active` switch (the
// effect takes part) and its parameters; a renderer would read them.

#include <memory>

#include "platform/math/Color.h"

namespace engine {

class PostProcessEffectSettings {
public:
    // Virtual because profiles own effects through pointers to this base and destroy them that
    // way.
    virtual ~PostProcessEffectSettings() = default;
    virtual std::unique_ptr<PostProcessEffectSettings> Clone() const = 0;
    virtual const char* effectName() const = 0;

    // Independent of `enabled`: either one being false makes IsEnabledAndSupported() return false.
    bool active = true;
    // The effect's own enable parameter.
    bool enabled = true;
    // Takes part in the final image.
    bool IsEnabledAndSupported() const { return active && enabled; }
};

// T must be the very class that derives from this template, as in Bloom :
// PostProcessEffect<Bloom>; the cast in Clone() relies on it.
template <class T>
class PostProcessEffect : public PostProcessEffectSettings {
public:
    // Copies the object as a T. A class derived further, say from Bloom, would be cloned as a
    // plain Bloom and lose its own fields unless it overrides Clone() again.
    std::unique_ptr<PostProcessEffectSettings> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

class Bloom : public PostProcessEffect<Bloom> {
public:
    const char* effectName() const override { return "Bloom"; }
    // Starts at 0 while both switches start true, so a newly added effect counts as enabled before
    // it has any strength.
    float intensity = 0.0f;
    float threshold = 1.0f;
    float softKnee = 0.5f;
    float diffusion = 7.0f;
    Color color = Color::white();
};

class AmbientOcclusion : public PostProcessEffect<AmbientOcclusion> {
public:
    enum class Mode { ScalableAmbientObscurance, MultiScaleVolumetricObscurance };
    const char* effectName() const override { return "AmbientOcclusion"; }
    Mode mode = Mode::MultiScaleVolumetricObscurance;
    float intensity = 0.0f;
    float thicknessModifier = 1.0f;
    Color color = Color::black();
};

class MotionBlur : public PostProcessEffect<MotionBlur> {
public:
    const char* effectName() const override { return "MotionBlur"; }
    float shutterAngle = 270.0f;
    int sampleCount = 10;
};

class ChromaticAberration : public PostProcessEffect<ChromaticAberration> {
public:
    const char* effectName() const override { return "ChromaticAberration"; }
    float intensity = 0.0f;
    bool fastMode = false;
};

class Vignette : public PostProcessEffect<Vignette> {
public:
    const char* effectName() const override { return "Vignette"; }
    float intensity = 0.0f;
    float smoothness = 0.2f;
    Color color = Color::black();
};

class ColorGrading : public PostProcessEffect<ColorGrading> {
public:
    const char* effectName() const override { return "ColorGrading"; }
    float postExposure = 0.0f;
    float saturation = 0.0f;
    float contrast = 0.0f;
};

}  // namespace engine
