#pragma once
// Plays, stops and rates the first particle system under its object.

#include "platform/core/Engine.h"

namespace engine {
class ParticleSystem;
}

class kx_ParticlePlayer : public engine::Behaviour {
public:
    float emissionRate = 10;

    void Play();
    void Stop();
    void Clear();
    void SetRate(float normalize);
    bool IsPlaying();
    engine::ParticleSystem* Particle();

private:
    engine::Ref<engine::ParticleSystem> particle_;
    bool looked_ = false;
};
