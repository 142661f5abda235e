#pragma once
// A jump pad: the local player entering it is thrown upward with its force.

#include <memory>

#include "platform/core/Behaviour.h"

namespace engine {
class AudioClip;
}

namespace Vantor {

class kx_JumpPlatform : public engine::Behaviour {
public:
    float JumpForce = 15;
    std::shared_ptr<engine::AudioClip> JumpSound;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Vantor
