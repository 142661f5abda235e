/*
 * Ramps the particle system's emission rate up at start and down on request, in coroutines that
 * advance once per frame. A timed end set in Start runs DestroyParticles, which leads through
 * DoFadeOut into FadeOut.
 */
#include "weapons/fx/kx_ParticleFader.h"

#include <algorithm>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

namespace Vantor::Runtime::Misc {

void kx_ParticleFader::Awake() {
    particles_ = GetComponent<engine::ParticleSystem>();
    // Start's Invoke finds the method by this string, so the two names must match.
    RegisterMethod("DestroyParticles", [this] { DestroyParticles(); });
}

float kx_ParticleFader::Rate() const {
    const engine::ParticleSystem* p = particles_.get();
    return p ? p->emission().rateOverTime.constant() : 0.0f;
}

void kx_ParticleFader::SetRate(float rate) {
    if (engine::ParticleSystem* p = particles_.get()) p->emission().rateOverTime = engine::MinMaxCurve(rate);
}

void kx_ParticleFader::Start() {
    if (DestroyAfterTime) Invoke("DestroyParticles", DestroyTime);
    if (StartFadeEmit) {
        SetRate(0);
        StartCoroutine(FadeIn(), "FadeIn");
    }
}

engine::Routine kx_ParticleFader::FadeIn() {
    // At 7 per second, the default rate of 12 is reached after about 1.7 s.
    while (Rate() < Emission) {
        co_await engine::NextFrame();
        SetRate(std::min(Emission, Rate() + kFadePerSecond * engine::Time::deltaTime()));
    }
}

void kx_ParticleFader::DoFadeOut(bool autoDestroy, std::function<void()> onFinish) {
    // A fade-in left running would raise the rate against the fade-out. An earlier fade-out ends
    // here too, without its onFinish.
    StopAllCoroutines();
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(FadeOut(autoDestroy, std::move(onFinish)), "FadeOut");
}

engine::Routine kx_ParticleFader::FadeOut(bool autoDestroy, std::function<void()> onFinish) {
    fadingOut_ = true;
    while (Rate() > 0) {
        SetRate(std::max(0.0f, Rate() - kFadePerSecond * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    const engine::ParticleSystem* p = particles_.get();
    const float lifetime = p ? p->main().startLifetime.constant() : 0.0f;
    // Emission has stopped, but the last particles still have up to a start lifetime to live;
    // destroying the object now would cut them off.
    co_await engine::WaitForSeconds(lifetime);
    fadingOut_ = false;
    if (onFinish) onFinish();
    if (autoDestroy) engine::Destroy(gameObject());
}

}  // namespace Vantor::Runtime::Misc
