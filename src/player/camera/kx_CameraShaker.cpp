/*
 * Plays any number of keyed shakes at once as one offset from the camera's resting angles. A shake
 * event reaches AddShake, which stores a copy of the preset and starts UpdateShakes unless it is
 * already running. That routine weakens each shake every frame, sums their offsets, writes the
 * total and ends when no shake is left. The running_ flag keeps it to one routine, so whatever
 * stops the routine must also clear the flag.
 */
#include "player/camera/kx_CameraShaker.h"

#include <cmath>
#include <vector>

#include "foundation/events/kx_EventHandler.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"

namespace Vantor {

using engine::Vector3;

void kx_CameraShaker::Awake() {
    m_Transform = transform();
    SetCurrentAsOriginPosition();
}

void kx_CameraShaker::OnEnable() {
    shakeListener_ = kx_EventHandler::onLocalPlayerShake.Add(
        this, [this](const ShakerPresent& preset, const std::string& key, float influence) {
            OnShake(preset, key, influence);
        });
}

// The registered shakes are kept here, whereas Stop drops them and restores the resting angles.
void kx_CameraShaker::OnDisable() {
    kx_EventHandler::onLocalPlayerShake.Remove(shakeListener_);
    shakeListener_ = 0;
    // Disabling ends the routine; what is registered starts again with the next shake.
    if (running_) StopCoroutine(routine_);
    running_ = false;
}

void kx_CameraShaker::SetCurrentAsOriginPosition() {
    // Looked up here too, so the call also works before Awake has run.
    if (!m_Transform) m_Transform = transform();
    if (engine::Transform* t = m_Transform.get()) OrigiPosition = t->localEulerAngles();
}

void kx_CameraShaker::AddShake(const ShakerPresent* preset, const std::string& key, float influence) {
    if (!preset) return;
    shakersRunning.erase(key);
    ShakerPresent shake = *preset;
    shake.starting = false;
    shake.currentTime = 1;  // every shake starts at full strength
    shake.influence = influence;
    shakersRunning[key] = shake;
    // While disabled the shake is only stored; no routine starts for it.
    if (!running_ && isActiveAndEnabled()) {
        running_ = true;
        routine_ = StartCoroutine(UpdateShakes());
    }
}

engine::Routine kx_CameraShaker::UpdateShakes() {
    while (!shakersRunning.empty()) {
        Vector3 offset;
        const float dt = engine::Time::deltaTime();
        std::vector<std::string> finished;
        for (auto& [key, p] : shakersRunning) {
            if (!p.Loop) {
                // Defaults give 0.4 * (1 - 0.2) = 0.32 s, so a 0.02 s frame takes 0.0625 off the
                // strength and the shake lasts about 16 frames. A span of zero or less ends it at
                // once, and a looping shake skips the decay.
                const float span = p.Duration * (1 - p.fadeInTime);
                p.currentTime = span > 0 ? p.currentTime - dt / span : 0;
            }
            const float a = p.amplitude * p.currentTime;
            if (p.shakeMethod == ShakerPresent::ShakeMethod::PerlinNoise)
                offset += Shake(a, p.frequency, p.octaves, p.persistance, p.lacunarity, p.burstFrequency,
                                p.burstContrast, p.influence);
            else
                offset += ShakeSimple(a);
            // Only noted here, because erasing inside the loop would invalidate its iterator.
            if (p.currentTime <= 0) finished.push_back(key);
        }
        for (const auto& key : finished) shakersRunning.erase(key);
        // Always set from the resting angles, so offsets do not add up from frame to frame.
        if (engine::Transform* t = m_Transform.get()) t->SetLocalEulerAngles(OrigiPosition + offset);
        co_await engine::NextFrame();
    }
    running_ = false;
}

void kx_CameraShaker::Stop() {
    if (running_) StopCoroutine(routine_);
    running_ = false;
    shakersRunning.clear();
    if (engine::Transform* t = m_Transform.get()) t->SetLocalEulerAngles(OrigiPosition);
}

Vector3 kx_CameraShaker::Shake(float a, float frequency, int octaves, float persistance, float lacunarity,
                               float burstFrequency, int burstContrast, float influence) {
    const float T = engine::Time::time();
    const float burstRate = T / (1 - burstFrequency);
    const float burst = engine::Mathf::PerlinNoise(burstRate, burstRate);
    valX = valY = 0;
    iAmplitude = 1;
    iFrequency = frequency;
    maxAmplitude = 0;
    for (int i = 0; i < octaves; ++i) {
        // At frequency 0.98 the sample point moves 5 units per second. With lacunarity 20 the next
        // octave has 19.6, which gives -T / 186.
        const float u = T / (1 - iFrequency) / 10;
        valX += (2 * (engine::Mathf::PerlinNoise(u, 0.5f) + 0.0352f) - 1) * iAmplitude;
        valY += (2 * (engine::Mathf::PerlinNoise(0.5f, u) + 0.0345f) - 1) * iAmplitude;
        // The sum of the weights, 1 + 0.2 = 1.2 for the defaults, later scales the octaves back to
        // a common range.
        maxAmplitude += iAmplitude;
        iAmplitude *= persistance;
        iFrequency *= lacunarity;
    }
    // Without octaves there is no noise to scale.
    if (maxAmplitude == 0) return Vector3::zero();
    // A burst of 0.5 with contrast 2 gives 0.25, so at full strength and influence 1 the factor is
    // 0.25 / 1.2 * 10, about 2.08.
    const float k = std::pow(burst, static_cast<float>(burstContrast)) / maxAmplitude * a * 10 * influence;
    tempVector = Vector3(valX * k, valY * k, 0);
    // A frequency or burstFrequency of exactly 1 divides by zero above; a result that is not
    // finite becomes no offset.
    if (!std::isfinite(tempVector.x) || !std::isfinite(tempVector.y)) return Vector3::zero();
    return tempVector;
}

Vector3 kx_CameraShaker::ShakeSimple(float a) {
    // The last decay step can take the strength below 0; the absolute value keeps the bounds in
    // order.
    const float h = std::fabs(a);
    return Vector3(engine::Random::Range(-h, h), engine::Random::Range(-h, h), engine::Random::Range(-h, h)) * 0.5f;
}

}  // namespace Vantor
