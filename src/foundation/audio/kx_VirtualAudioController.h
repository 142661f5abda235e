#pragma once
// A pool of audio players fed from a sound bank. A sound never takes the
// player of a running sound: when every player is busy the pool grows.

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/audio/kx_AudioInstance.h"

namespace Vantor::Audio {

class kx_VirtualAudioController {
public:
    std::shared_ptr<const kx_AudioBank> audioBank;
    int numberOfAudioInstances = 10;
    std::vector<engine::Ref<kx_AudioInstance>> audioInstances;
    bool isInit = false;
    int currentInstance = 0;

    void Initialized(engine::Transform* parent);
    // The player used, or none (unknown name, no bank, not initialised).
    kx_AudioInstance* PlayClip(std::string_view name);
    kx_AudioInstance* PlayClip(int id);

private:
    kx_AudioInstance* Play(const AudioInfo& info);
    kx_AudioInstance* ChooseInstance();
    kx_AudioInstance* CreateNewInstance();
    engine::Ref<engine::Transform> parent_;
};

}  // namespace Vantor::Audio
