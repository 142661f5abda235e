#pragma once
// A camera-shake preset: how a named shake moves the camera, and its run
// state. The run state lives in the preset itself, so a preset registered
// under two keys at once shares one strength.

namespace Vantor {

class ShakerPresent {
public:
    enum class ShakeMethod : int { PerlinNoise = 0, RandomSet = 1 };

    ShakeMethod shakeMethod = ShakeMethod::PerlinNoise;
    float Duration = 0.4f;  // seconds
    float amplitude = 1;    // degrees
    float frequency = 0.98f;
    int octaves = 2;
    float persistance = 0.2f;
    float lacunarity = 20;
    float burstFrequency = 0.5f;
    int burstContrast = 2;
    float fadeInTime = 0.2f;  // fraction of Duration
    bool Loop = false;

    // Run state.
    float currentTime = 1;  // strength 0..1
    float influence = 1;
    bool starting = false;
};

}  // namespace Vantor
