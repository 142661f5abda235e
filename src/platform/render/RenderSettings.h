#pragma once
// The scene's lighting environment: ambient light, fog and the sky colours
// drawn behind cameras that clear to the skybox. Per client; a scene builder
// sets it. Headless it is plain state.

#include "platform/math/Color.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettingsState {
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    // Sky gradient from the horizon to the zenith (the skybox clear).
    Color skyHorizonColor{0.72f, 0.80f, 0.90f, 1.0f};
    Color skyZenithColor{0.25f, 0.45f, 0.75f, 1.0f};
    Color groundColor{0.37f, 0.35f, 0.33f, 1.0f};
};

struct RenderSettings {
    // The current client's settings (defaults without a client).
    static RenderSettingsState& Get();
};

}  // namespace engine
