/*
 * Sets up particle systems that the caller has already created, by writing their main and emission
 * settings in place. Effects with a definite end go through one helper that replaces the steady
 * stream with a single burst; smoke, sparks and clouds keep a stream instead. Whether an effect
 * starts on waking or waits to be played is decided here too, while settings left untouched keep
 * the values the system came with.
 */
#include "content/effects/ParticleLooks.h"

using namespace engine;

namespace content::effects {

namespace {

// A run that ends by itself: no stream, `count` particles at its start.
void OneShot(ParticleSystem& ps, float duration, int count, bool playOnAwake) {
    // Clearing the old bursts and zeroing the rate makes `count` the whole output of a run, even
    // on a system set up before. The duration limits the run, not the particles, which live on for
    // their own lifetime.
    auto& main = ps.main();
    main.loop = false;
    main.duration = duration;
    main.playOnAwake = playOnAwake;
    auto& emission = ps.emission();
    emission.rateOverTime = MinMaxCurve(0.0f);
    emission.bursts.clear();
    ParticleBurst burst;
    burst.count = count;
    emission.bursts.push_back(burst);
}

}  // namespace

void MuzzleFlash(ParticleSystem& ps) {
    OneShot(ps, 0.05f, 3, false);
    auto& main = ps.main();
    main.startLifetime = MinMaxCurve(0.04f, 0.07f);
    main.startSpeed = MinMaxCurve(0.2f, 0.6f);
    main.startSize = MinMaxCurve(0.08f, 0.16f);
    main.startColor = Color(1.0f, 0.85f, 0.45f, 0.9f);
}

void Shells(ParticleSystem& ps) {
    OneShot(ps, 0.1f, 1, false);
    auto& main = ps.main();
    main.startLifetime = MinMaxCurve(0.6f);
    main.startSpeed = MinMaxCurve(1.2f, 1.8f);
    main.startSize = MinMaxCurve(0.015f, 0.02f);
    main.startColor = Color(0.85f, 0.65f, 0.25f, 1.0f);
    // Gravity makes the cases drop. World space leaves them on their own path once thrown; in
    // local space they would swing along with the gun.
    main.gravityModifier = 1.0f;
    main.simulationSpace = ParticleSystemSimulationSpace::World;
}

void BarrelSmoke(ParticleSystem& ps) {
    // Loop, duration and emission rate are not set here, so how long and how densely it smokes
    // follows from the system's existing values.
    auto& main = ps.main();
    main.playOnAwake = false;
    main.startLifetime = MinMaxCurve(0.4f, 0.8f);
    main.startSpeed = MinMaxCurve(0.05f, 0.2f);
    main.startSize = MinMaxCurve(0.03f, 0.06f);
    main.startColor = Color(0.8f, 0.8f, 0.8f, 0.35f);
}

void FireSparks(ParticleSystem& ps, float rate, float size) {
    auto& main = ps.main();
    main.playOnAwake = false;
    main.startLifetime = MinMaxCurve(0.03f, 0.06f);
    main.startSpeed = MinMaxCurve(0.5f, 2.0f);
    // `size` is the upper limit: 0.1 gives sparks between 0.05 and 0.1. As with the barrel smoke,
    // looping and duration are left as they were.
    main.startSize = MinMaxCurve(size * 0.5f, size);
    main.startColor = Color(1.0f, 0.8f, 0.4f, 0.9f);
    ps.emission().rateOverTime = MinMaxCurve(rate);
}

void Impact(ParticleSystem& ps, const Color& color) {
    // Starts on waking, so creating the object is enough to show the hit and nobody has to play
    // it.
    OneShot(ps, 0.3f, 8, true);
    auto& main = ps.main();
    main.startLifetime = MinMaxCurve(0.15f, 0.35f);
    main.startSpeed = MinMaxCurve(0.8f, 2.0f);
    main.startSize = MinMaxCurve(0.03f, 0.08f);
    main.startColor = color;
    main.gravityModifier = 0.5f;
}

void Blast(ParticleSystem& ps, const Color& color, float size, int count, bool playOnAwake) {
    OneShot(ps, 0.5f, count, playOnAwake);
    auto& main = ps.main();
    main.startLifetime = MinMaxCurve(0.4f, 0.9f);
    // Speed grows with size, so a bigger blast also spreads wider in the same time: size 0.5 gives
    // particles of 0.25 to 0.5 flying at 1 to 2.5 units a second.
    main.startSpeed = MinMaxCurve(size * 2.0f, size * 5.0f);
    main.startSize = MinMaxCurve(size * 0.5f, size);
    main.startColor = color;
}

void Cloud(ParticleSystem& ps, const Color& color, float size, float rate, float lifetime) {
    auto& main = ps.main();
    main.loop = true;
    main.playOnAwake = true;
    // Lifetime and rate together set the density. At a rate of 10 and a lifetime of 2, particles
    // last 1.4 to 2 s, so about 17 are alive once the cloud has settled.
    main.startLifetime = MinMaxCurve(lifetime * 0.7f, lifetime);
    main.startSpeed = MinMaxCurve(0.2f, 0.8f);
    main.startSize = MinMaxCurve(size * 0.6f, size);
    main.startColor = color;
    ps.emission().rateOverTime = MinMaxCurve(rate);
}

void Dust(ParticleSystem& ps) {
    // All 12 motes appear at the start of the run, and some last up to 2.5 s, longer than the 2 s
    // run itself.
    OneShot(ps, 2.0f, 12, false);
    auto& main = ps.main();
    main.startLifetime = MinMaxCurve(1.5f, 2.5f);
    main.startSpeed = MinMaxCurve(0.1f, 0.4f);
    main.startSize = MinMaxCurve(0.04f, 0.1f);
    main.startColor = Color(0.95f, 0.92f, 0.85f, 0.5f);
}

}  // namespace content::effects
