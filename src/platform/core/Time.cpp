/*
 * Reads and sets the clocks in the current engine's TimeState, looked up anew on each call, so
 * nothing is stored here. Times kept as double are narrowed to float except in the AsDouble
 * accessors, which keep the full precision over long runs.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {
TimeState& T() { return Engine::Current().time(); }
}  // namespace

// Inside a fixed step this reads the fixed clock, so the same call gives the step's own time
// there.
float Time::time() { return static_cast<float>(T().inFixedTimeStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().inFixedTimeStep ? T().fixedTime : T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float dt) {
    // Zero, negative and NaN values fail the test and leave the old step in place.
    if (dt > 0) T().fixedDeltaTime = dt;
}
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float dt) {
    if (dt > 0) T().maximumDeltaTime = dt;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::smoothDeltaTime() { return T().smoothDeltaTime; }
std::int64_t Time::frameCount() { return T().frameCount; }
float Time::timeSinceLevelLoad() { return static_cast<float>(T().time - T().sceneLoadTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
double Time::realtimeSinceStartupAsDouble() { return T().realtimeSinceStartup; }
bool Time::inFixedTimeStep() { return T().inFixedTimeStep; }

}  // namespace engine
