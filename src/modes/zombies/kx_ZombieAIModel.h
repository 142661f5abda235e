#pragma once
// The zombie's body as its brain sees it: the attack volumes (one per attack,
// given the agent and the attack's damage), the animator triggers of attacks,
// hits and deaths, and the body detaching itself at death to be removed 5 s
// later.

#include <string>
#include <vector>

#include "modes/zombies/ZombieTypes.h"
#include "platform/core/Engine.h"

namespace engine {
class Animator;
}

namespace Vantor {

class kx_ZombieAIAgent;
class kx_ZombieAIAttackTrigger;

class kx_ZombieAIModel : public engine::Behaviour {
public:
    static constexpr float kRemoveAfterDeath = 5;

    std::vector<engine::Ref<kx_ZombieAIAttackTrigger>> attackTriggers;
    engine::Ref<engine::Animator> animator;
    bool useRootMotion = false;

    // Each attack volume gets the agent and, as damage, the bonus plus the attack's own damage.
    void Initialize(kx_ZombieAIAgent* agent, int additionalDamage, const std::vector<ZombieAttackSettings>& attacks);
    void EnableAttackTrigger(int index, bool enable);
    void SetTrigger(const std::string& trigger);
    void SetMove(bool move);
    void OnHit(float direction, int hitBox);
    // Leaves the zombie's object (which is destroyed soon) and removes itself later.
    void OnDeath(bool headShot, float direction);
    bool dead() const { return dead_; }

private:
    bool dead_ = false;
};

}  // namespace Vantor
