#pragma once
// One wheel's skid effects: smoke under the tyre, a skid trail (made once and
// reused, left under one shared "Skid Trails - Detached" parent when the skid
// ends) and the skid sound.

#include <string>

#include "platform/core/Behaviour.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class WheelCollider;
}  // namespace engine

namespace Vantor::Runtime::Vehicles {

class kx_CarWheel : public engine::Behaviour {
public:
    std::string SkidTrailTemplate;  // template of the skid-trail object, optional
    engine::Ref<engine::WheelCollider> wheelCollider;
    engine::Ref<engine::ParticleSystem> skidParticles;
    bool skidding = false;
    bool PlayingAudio = false;
    engine::Ref<engine::GameObject> wheelModel;

    void Start() override;
    void EmitTyreSmoke();
    void StartSkidTrail();
    void EndSkidTrail();
    void PlayAudio();
    void StopAudio();

    engine::GameObject* SkidTrail() const { return m_SkidTrail.get(); }
    static engine::Transform* DetachedParent();

private:
    engine::Ref<engine::AudioSource> m_AudioSource;
    engine::Ref<engine::GameObject> m_SkidTrail;
    bool started_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
