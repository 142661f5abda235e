#pragma once
// The helicopter support ability: on its user's machine it creates the
// networked helicopter far off and sends it to him; every machine shows who
// called it. At the end of the working time the helicopter flies back toward
// its start and is removed 15 s later.

#include <string>

#include "modes/killstreaks/kx_KillStreakAbilityBase.h"
#include "platform/math/Vector3.h"

namespace Vantor::Addon::KillStreak {

class kx_HelicopterSupportAI;

class kx_HelicopterSupport : public kx_KillStreakAbilityBase {
    KX_BEHAVIOUR(kx_HelicopterSupport)
public:
    // Where the helicopter appears, from its user's position.
    static inline const engine::Vector3 kArrivalOffset{0, 75, 650};
    static constexpr float kWithdrawSeconds = 15;

    std::string helicopterTemplate;  // network-instantiated by name
    engine::Ref<kx_HelicopterSupportAI> instancedHelicopter;  // user's machine only

    void Initialitate(float duration, const engine::net::PlayerPtr& actor) override;
    void CallSupport();
    void OnFinish();

private:
    bool finished_ = false;
};

}  // namespace Vantor::Addon::KillStreak
