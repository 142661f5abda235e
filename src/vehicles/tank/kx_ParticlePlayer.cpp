/*
 * Looks up one particle system among the object's children on first use and passes the play, stop,
 * clear and rate calls on to it. Where none was found, those calls do nothing and IsPlaying
 * answers false.
 */
#include "vehicles/tank/kx_ParticlePlayer.h"

#include "platform/render/ParticleSystem.h"

engine::ParticleSystem* kx_ParticlePlayer::Particle() {
    // The flag is set even when the search finds nothing, so a missing system costs one search and
    // one added later is not picked up.
    if (!looked_) {
        looked_ = true;
        particle_ = GetComponentInChildren<engine::ParticleSystem>(true);
    }
    return particle_.get();
}

void kx_ParticlePlayer::Play() {
    if (engine::ParticleSystem* p = Particle()) p->Play(true);
}

void kx_ParticlePlayer::Stop() {
    if (engine::ParticleSystem* p = Particle()) p->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
}

void kx_ParticlePlayer::Clear() {
    if (engine::ParticleSystem* p = Particle()) {
        p->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        p->Clear(true);
    }
}

void kx_ParticlePlayer::SetRate(float normalize) {
    if (engine::ParticleSystem* p = Particle()) p->emission().rateOverTimeMultiplier = emissionRate * normalize;
}

bool kx_ParticlePlayer::IsPlaying() {
    const engine::ParticleSystem* p = Particle();
    return p && p->isPlaying();
}
