#pragma once
// Plays a voice line when the local player reloads.

#include <memory>

#include "foundation/events/kx_Event.h"
#include "platform/audio/AudioSource.h"

namespace Vantor {

class DialogSystem : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> reloading;

    void OnEnable() override;
    void OnDisable() override;

private:
    kx_ListenerId listener_ = 0;
};

}  // namespace Vantor
