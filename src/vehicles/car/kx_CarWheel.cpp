/*
 * Runs the skid effects of a single wheel at its caller's request. An EmitTyreSmoke call gives one
 * particle, and the first call of a skid also starts the trail; skidding then blocks another start
 * until EndSkidTrail clears it. The wheel keeps one trail object and moves it between itself and a
 * shared parent.
 */
#include "vehicles/car/kx_CarWheel.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"

namespace Vantor::Runtime::Vehicles {

namespace {
thread_local engine::Ref<engine::Transform> t_detached;
}

engine::Transform* kx_CarWheel::DetachedParent() {
    // Made on first use, and again if the reference has gone empty; wheels on the same thread
    // share it.
    if (!t_detached) t_detached = engine::GameObject::Create("Skid Trails - Detached")->transform();
    return t_detached.get();
}

void kx_CarWheel::Start() {
    if (started_) return;
    started_ = true;
    if (engine::ParticleSystem* smoke = skidParticles.get()) smoke->Stop();
    m_AudioSource = GetComponent<engine::AudioSource>();
    PlayingAudio = false;
    DetachedParent();
}

void kx_CarWheel::EmitTyreSmoke() {
    engine::ParticleSystem* smoke = skidParticles.get();
    if (!smoke) return;
    const engine::WheelCollider* wheel = wheelCollider.get();
    const float radius = wheel ? wheel->radius() : 0.0f;
    // The smoke starts one radius below the hub along the wheel's own up axis, so it stays at the
    // tyre when the car tilts. Without a collider the radius is 0 and it starts at the hub.
    smoke->transform()->SetPosition(transform()->position() - transform()->up() * radius);
    smoke->Emit(1);
    if (!skidding && !SkidTrailTemplate.empty()) StartSkidTrail();
}

void kx_CarWheel::StartSkidTrail() {
    skidding = true;
    if (!m_SkidTrail) m_SkidTrail = engine::Templates::Instantiate(SkidTrailTemplate);
    engine::GameObject* trail = m_SkidTrail.get();
    if (!trail) return;
    trail->SetActive(true);
    trail->transform()->SetParent(transform(), false);
    const engine::WheelCollider* wheel = wheelCollider.get();
    trail->transform()->SetLocalPosition({0, wheel ? -wheel->radius() : 0.0f, 0});
}

void kx_CarWheel::EndSkidTrail() {
    if (!skidding || !m_SkidTrail) return;
    skidding = false;
    engine::GameObject* trail = m_SkidTrail.get();
    // The trail leaves the wheel before it is switched off, so it no longer moves with the car.
    trail->transform()->SetParent(DetachedParent(), true);
    trail->SetActive(false);
}

void kx_CarWheel::PlayAudio() {
    if (engine::AudioSource* source = m_AudioSource.get()) source->Play();
    PlayingAudio = true;
}

void kx_CarWheel::StopAudio() {
    if (engine::AudioSource* source = m_AudioSource.get()) source->Stop();
    PlayingAudio = false;
}

}  // namespace Vantor::Runtime::Vehicles
