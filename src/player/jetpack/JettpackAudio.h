#pragma once
// The jetpack's sounds: a start sound when the thrust starts, an air loop
// that fades in while flying and out after, and an empty-tank sound when it
// stops.

#include <memory>

#include "platform/core/Behaviour.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Vantor {

class JettpackAudio : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> AirLoopAudio;
    std::shared_ptr<engine::AudioClip> StartAudio;
    std::shared_ptr<engine::AudioClip> NoFualAudio;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> audioSourceLoop;
    bool lastOnUse = false;
    bool OnUse = false;  // set each frame by the network component: the body flies

    void PlayNoFual();
    void Start() override;
    void Update() override;
};

}  // namespace Vantor
