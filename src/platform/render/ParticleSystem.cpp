/*
 * Simulates particle emitters frame by frame. Activation registers the system with the render
 * service and marks it for automatic play; Advance then starts it if wanted and hands the scaled
 * time to Step, which ages particles, emits new ones and detects the end. The playing, emitting
 * and paused flags are separate, so particles can outlive emission and a paused run can continue
 * where it was. Random values come from one seeded sequence, so their order of use affects the
 * result.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/RenderService.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 0.05f;
}  // namespace

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

// The start is put off until the first Advance, so settings changed after activation, such as
// playOnAwake, still count. An explicit Play, Stop or Pause before then cancels it.
void ParticleSystem::OnOwnerActivated() {
    pendingAutoPlay_ = true;
    RenderService::Get().AddParticleSystem(this);
}

void ParticleSystem::OnOwnerDeactivated() {
    pendingAutoPlay_ = false;
    if (RenderService* s = RenderService::Find()) s->RemoveParticleSystem(this);
}

// A linear congruential generator. Dropping the low 8 bits, the weakest in such a generator,
// leaves 24, which a float holds exactly, so the result is at least 0 and below 1.
float ParticleSystem::NextRandom() {
    rng_ = rng_ * 1664525u + 1013904223u;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::PlaySelf() {
    pendingAutoPlay_ = false;
    // Resuming leaves time, emission state and random sequence as they were. A system paused after
    // its emission ended just lets its remaining particles die out.
    if (paused_) {
        paused_ = false;
        playing_ = true;
        return;
    }
    if (playing_ && emitting_) return;
    // Reseeding makes every fresh run draw the same sequence, with a seed of 0 treated as 1.
    // Particles left from an earlier run are kept.
    if (!playing_) {
        time_ = 0.0f;
        emitAccumulator_ = 0.0f;
        emitted_ = 0;
        rng_ = randomSeed ? randomSeed : 1u;
        delayLeft_ = main_.startDelay.Evaluate(NextRandom());
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem& p) {
        p.pendingAutoPlay_ = false;
        p.playing_ = false;
        p.emitting_ = false;
        p.paused_ = false;
        p.time_ = 0.0f;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& p) {
        p.pendingAutoPlay_ = false;
        if (p.playing_ || !p.particles_.empty()) {
            p.paused_ = true;
            p.playing_ = false;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) { EmitSome(count); }

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForSystems(withChildren, [t, restart](ParticleSystem& p) {
        // Both flags are cleared first so that PlaySelf begins a new run instead of resuming or
        // returning early.
        if (restart) {
            p.particles_.clear();
            p.playing_ = false;
            p.paused_ = false;
            p.PlaySelf();
        }
        p.Step(t);
        // A simulated system stays paused where the simulation left it.
        if (p.playing_) {
            p.playing_ = false;
            p.paused_ = true;
        }
    });
}

// Particles over maxParticles are dropped, not postponed. In world space they take the transform's
// position and direction at this moment and do not follow it later. Each particle draws speed,
// lifetime and size in that order, and constant curves use up a draw too.
void ParticleSystem::EmitSome(int count) {
    const bool world = main_.simulationSpace == ParticleSystemSimulationSpace::World;
    const Transform* t = transform();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < main_.maxParticles; ++i) {
        Particle p;
        p.position = world ? t->position() : Vector3::zero();
        const Vector3 dir = world ? t->forward() : Vector3::forward();
        p.velocity = dir * main_.startSpeed.Evaluate(NextRandom());
        p.startLifetime = main_.startLifetime.Evaluate(NextRandom());
        p.remainingLifetime = p.startLifetime;
        p.startSize = main_.startSize.Evaluate(NextRandom());
        p.startColor = main_.startColor;
        particles_.push_back(p);
        ++emitted_;
    }
}

// Burst times are worked out afresh for each slice, which includes from but not to, so a burst on
// a boundary fires once. With time 1, interval 0.5 and 3 cycles, the slice 1.25 to 2 skips 1,
// fires at 1.5 and leaves 2 to the next slice. The fallback interval keeps an endless burst from
// looping forever at one time.
void ParticleSystem::EmitBursts(float from, float to) {
    for (const ParticleBurst& b : emission_.bursts) {
        const float interval = b.repeatInterval > 0.0f ? b.repeatInterval : kMinDuration;
        for (int k = 0; b.cycleCount <= 0 || k < b.cycleCount; ++k) {
            const float at = b.time + static_cast<float>(k) * interval;
            if (at >= to || at >= Mathf::Max(main_.duration, kMinDuration)) break;
            if (at >= from) EmitSome(b.count);
        }
    }
}

void ParticleSystem::Step(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    const bool aliveBefore = IsAlive();
    const float gravity = kGravity * main_.gravityModifier;
    // Existing particles move before new ones are emitted, so a new particle keeps its starting
    // position and full lifetime until the next step.
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.0f; }),
                     particles_.end());

    float left = dt;
    // A delay ending mid-step gives the rest to emission: 0.25 s of delay in a 0.5 s step leaves
    // 0.25 s.
    if (emitting_ && delayLeft_ > 0.0f) {
        const float used = Mathf::Min(delayLeft_, left);
        delayLeft_ -= used;
        left -= used;
    }
    const float duration = Mathf::Max(main_.duration, kMinDuration);
    // The step is cut at the end of each cycle. With a duration of 5, time at 4.75 and 0.5 s left,
    // a looping system runs 4.75 to 5 and then 0 to 0.25. The minimum duration matters here, since
    // a cycle of length 0 would never use up the time.
    while (emitting_ && left > 0.0f) {
        const float t0 = time_;
        const float span = Mathf::Min(left, duration - t0);
        const float t1 = t0 + span;
        if (emission_.enabled) {
            emitAccumulator_ += emission_.rateOverTime.Evaluate(NextRandom()) * std::max(0.0f, emission_.rateOverTimeMultiplier) * span;
            // The fraction carries over, so 10 per second at 60 frames per second gives one
            // particle every sixth frame. The small allowance counts a sum such as 0.99999 as a
            // whole particle.
            const int n = static_cast<int>(std::floor(emitAccumulator_ + 1e-4f));
            emitAccumulator_ -= static_cast<float>(n);
            EmitSome(n);
            EmitBursts(t0, t1);
        }
        left -= span;
        time_ = t1;
        if (time_ >= duration) {
            if (main_.loop) {
                time_ = 0.0f;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    // Comparing with the state before the step runs the stop action once, on the step in which the
    // system dies.
    if (aliveBefore && !IsAlive()) Finish();
}

void ParticleSystem::Finish() {
    switch (main_.stopAction) {
        case ParticleSystemStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            Destroy(gameObject());
            break;
        case ParticleSystemStopAction::Callback:
            gameObject()->SendMessage("OnParticleSystemStopped");
            break;
        case ParticleSystemStopAction::None:
            break;
    }
}

void ParticleSystem::Advance(float deltaTime) {
    if (pendingAutoPlay_) {
        pendingAutoPlay_ = false;
        if (main_.playOnAwake && !playing_) PlaySelf();
    }
    if (paused_) return;
    // Particles left after Stop, or made by Emit on a stopped system, still get stepped until they
    // die.
    if (!playing_ && particles_.empty()) return;
    if (main_.useUnscaledTime) {
        if (Engine* e = Engine::TryCurrent()) deltaTime = e->time().unscaledDeltaTime;
    }
    Step(deltaTime * main_.simulationSpeed);
}

}  // namespace engine
