#pragma once
// A burning area (the fire of a molotov): hurts the local player and, for a
// player's own fire, the bots that enter its trigger volume.

#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace Vantor {

class DamageData;
class kx_PlayerHealthManagerBase;

class kx_DamageArea : public engine::Behaviour {
public:
    enum class AreaType : int { Repeting = 0, OneTime = 1 };

    AreaType m_Type = AreaType::OneTime;
    int Damage = 5;
    bool isPlayerCaused = false;
    std::shared_ptr<DamageData> cacheInformation;
    std::vector<engine::Ref<kx_PlayerHealthManagerBase>> AllHitted;  // bodies burning now
    bool isNetwork = false;

    void SetInfo(const std::string& from, bool isNetwork);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;

private:
    void StartPlayerCausedBurn(kx_PlayerHealthManagerBase* health);
    bool InList(const kx_PlayerHealthManagerBase* health) const;
    void RemoveFromList(const kx_PlayerHealthManagerBase* health);
};

}  // namespace Vantor
