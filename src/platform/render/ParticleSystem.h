#pragma once
// A particle emitter simulated without drawing: it emits at its rate and
// bursts while playing, ages and moves its particles, and ends after its
// duration unless it loops. Advanced by the render service after Update, by
// scaled time (unscaled when the main module asks).

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

// A value that is a constant or random between two constants per particle.
struct MinMaxCurve {
    enum class Mode { Constant, TwoConstants };
    Mode mode = Mode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
    MinMaxCurve(float min, float max) : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}
    float constant() const { return constantMax; }
    // t in [0, 1] picks between the two constants.
    float Evaluate(float t) const { return mode == Mode::Constant ? constantMax : constantMin + (constantMax - constantMin) * t; }
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemSimulationSpace { Local, World };
// What happens when a system has stopped and its last particle died.
enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };

struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
    int cycleCount = 1;  // 0: every repeat interval for the rest of the cycle
    float repeatInterval = 0.01f;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 0.0f;
    float remainingLifetime = 0.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        MinMaxCurve startDelay{0.0f};
        MinMaxCurve startLifetime{5.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        Color startColor = Color::white();
        float gravityModifier = 0.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.0f};
        // Scales rateOverTime (0 stops the steady emission; bursts are not scaled).
        float rateOverTimeMultiplier = 1.0f;
        std::vector<ParticleBurst> bursts;
    };

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    std::uint32_t randomSeed = 1;

    // Playback (with children: also every particle system below this object) --------
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances by t seconds now (from the start when restart).
    void Simulate(float t, bool withChildren = true, bool restart = true);

    // Playing from Play() until it is stopped, or until the end of a
    // non-looping run and the death of its last particle.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Playback position within the duration, seconds.
    float time() const { return time_; }
    void SetTime(float t) { time_ = t < 0.0f ? 0.0f : t; }
    const std::vector<Particle>& GetParticles() const { return particles_; }
    // Particles emitted since the last Play (tests, diagnostics).
    int emittedCount() const { return emitted_; }

    // One frame of simulation (called by the render service).
    void Advance(float deltaTime);

protected:
    void OnOwnerActivated() override;
    void OnOwnerDeactivated() override;

private:
    template <class F>
    void ForSystems(bool withChildren, F&& fn);
    void PlaySelf();
    void Step(float dt);
    void EmitSome(int count);
    void EmitBursts(float from, float to);
    float NextRandom();
    void Finish();

    MainModule main_;
    EmissionModule emission_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool pendingAutoPlay_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    int emitted_ = 0;
    std::uint32_t rng_ = 1;
};

}  // namespace engine
