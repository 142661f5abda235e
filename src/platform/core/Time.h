#pragma once
// The client's clocks. Time advances only through Engine::Tick(dt), so runs are
// deterministic; "realtime" is the unscaled sum of frame times.

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;                 // scaled time since start
    double unscaledTime = 0;
    float deltaTime = 0;             // scaled frame delta (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedTime = 0;
    float smoothDeltaTime = 0;
    std::int64_t frameCount = 0;
    double sceneLoadTime = 0;        // scaled time at the last scene load
    double realtimeSinceStartup = 0;
    bool inFixedTimeStep = false;
    float frameDeltaTime = 0;        // the frame's scaled delta, kept while fixed steps run
    double fixedAccumulator = 0;
};

// Static accessors of the current client's clocks.
struct Time {
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float dt);
    static float fixedTime();
    static float smoothDeltaTime();
    static std::int64_t frameCount();
    static float timeSinceLevelLoad();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static bool inFixedTimeStep();
};

}  // namespace engine
