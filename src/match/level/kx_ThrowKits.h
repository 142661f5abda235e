#pragma once
// The local player's supply kits: the kit button or the "ThrowItem" binding
// throws a drop caller ahead (the kit chosen for the class), while kits remain.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/types/KitEnums.h"
#include "foundation/update/kx_Behaviour.h"

namespace engine {
class AudioClip;
}

namespace Vantor {

class kx_PlayerReferences;

class kx_ThrowKits : public kx_Behaviour {
    KX_BEHAVIOUR(kx_ThrowKits)
public:
    int AmountOfKits = 3;
    float ForceImpulse = 500;
    float CallDelay = 1.4f;
    float dropInstanceDistance = 1;
    std::string DropCallerPrefab;  // a template holding a kx_DropCallerBase
    std::shared_ptr<engine::AudioClip> SpawnSound;
    PlayerClass CurrentPlayerClass = PlayerClass::Assault;
    int remaingKits = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void DispatchThrow();
    void ThrowCaller(int kitID);
    void AddKits(int amount) { remaingKits += amount; }
    void OnMobileClick() { DispatchThrow(); }

private:
    kx_PlayerReferences* References();
    engine::Ref<kx_PlayerReferences> references_;
    std::uint64_t kitButton_ = 0;
};

}  // namespace Vantor
