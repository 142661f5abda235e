/*
 * Turns a clip name or bank index into a playing sound. Both PlayClip overloads look up the bank
 * entry and hand it to Play, which takes an idle player from ChooseInstance or a newly created one
 * and starts it. Initialized must run first, since it fills the pool and sets the parent under
 * which later players are added.
 */
#include "foundation/audio/kx_VirtualAudioController.h"

namespace Vantor::Audio {

void kx_VirtualAudioController::Initialized(engine::Transform* parent) {
    engine::GameObject* list = engine::GameObject::Create("Audio List");
    list->transform()->SetParent(parent, false);
    parent_ = list->transform();
    audioInstances.clear();
    for (int i = 0; i < numberOfAudioInstances; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Audio Instance");
        go->transform()->SetParent(list->transform(), false);
        auto* instance = go->AddComponent<kx_AudioInstance>();
        instance->ID = i;
        audioInstances.emplace_back(instance);
    }
    isInit = true;
}

kx_AudioInstance* kx_VirtualAudioController::CreateNewInstance() {
    if (!parent_) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("Audio Instance");
    go->transform()->SetParent(parent_.get(), false);
    auto* instance = go->AddComponent<kx_AudioInstance>();
    audioInstances.emplace_back(instance);
    instance->ID = static_cast<int>(audioInstances.size());
    return instance;
}

kx_AudioInstance* kx_VirtualAudioController::ChooseInstance() {
    const int count = static_cast<int>(audioInstances.size());
    // The last player chosen is tried first; only if it is busy or gone does the scan start from
    // 0. With players 0 and 1 busy and currentInstance 1, the scan settles on an idle 2.
    if (currentInstance >= 0 && currentInstance < count) {
        kx_AudioInstance* current = audioInstances[static_cast<std::size_t>(currentInstance)].get();
        if (current && !current->isPlaying()) return current;
    }
    for (int i = 0; i < count; ++i) {
        kx_AudioInstance* candidate = audioInstances[static_cast<std::size_t>(i)].get();
        if (candidate && !candidate->isPlaying()) {
            currentInstance = i;
            return candidate;
        }
    }
    return CreateNewInstance();
}

kx_AudioInstance* kx_VirtualAudioController::Play(const AudioInfo& info) {
    if (!isInit) return nullptr;
    kx_AudioInstance* instance = ChooseInstance();
    if (!instance) return nullptr;
    // An inactive object is switched on before its source is asked to play.
    instance->gameObject()->SetActive(true);
    instance->SetInstance(info);
    return instance;
}

kx_AudioInstance* kx_VirtualAudioController::PlayClip(std::string_view name) {
    if (!audioBank) return nullptr;
    const AudioInfo* info = audioBank->Find(name);
    if (!info) {
        engine::Debug::LogWarning("Clip: " + std::string(name) + " not found");
        return nullptr;
    }
    return Play(*info);
}

kx_AudioInstance* kx_VirtualAudioController::PlayClip(int id) {
    // The id is a position in the bank's list: with 5 entries, 0 to 4 play and -1 or 5 give null.
    if (!audioBank || id < 0 || id >= static_cast<int>(audioBank->AudioBank.size())) return nullptr;
    return Play(audioBank->AudioBank[static_cast<std::size_t>(id)]);
}

}  // namespace Vantor::Audio
