#pragma once
// A reward pickup lying where a zombie died. It arrives on every machine with
// its name and the zombie's kind; the local player who touches it gets
// ammunition for the current gun or health (by the zombie's kind), it hides
// here at once and the master client is asked to remove it for everybody. A
// health pickup touched at full health stays for later.

#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "modes/zombies/ZombieTypes.h"
#include "platform/net/NetworkView.h"

namespace Vantor {

class kx_GunManager;
class kx_PlayerHealthManagerBase;

enum class RewardItem : std::int32_t { Ammo = 0, Health = 1 };

class kx_ZMReward : public kx_Behaviour, public engine::net::INetInstantiated {
    KX_BEHAVIOUR(kx_ZMReward)
public:
    RewardItem rewardItem = RewardItem::Ammo;
    ZombieType zombieType = ZombieType::Base;
    engine::Vector3 reach{1.2f, 1.6f, 1.2f};  // the box around the pickup a player touches it in

    // The local player's.
    static kx_GunManager* GunManager();
    static kx_PlayerHealthManagerBase* HealthManager();

    void OnNetworkInstantiate(const engine::net::MessageInfo& info) override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

    // The local player touched it: whether it was taken.
    bool Pickup();
    bool taken() const { return taken_; }

private:
    void Hide();
    bool taken_ = false;
};

}  // namespace Vantor
