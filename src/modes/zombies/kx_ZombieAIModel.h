#pragma once
// A zombie's body as its brain sees it: the attack volumes (one per attack,
// given the agent and the attack's damage), the animation driver, the gore
// system, the hit boxes and the sound player, each found on first use. At
// death the body leaves the zombie's object (which goes soon), falls as a
// ragdoll, loses its head to a head shot and is removed 5 s later.

#include <vector>

#include "platform/core/Behaviour.h"

namespace Vantor {

class kx_BasicGoreSystem;
class kx_HitBoxManager;
class kx_ZombieAIAgent;
class kx_ZombieAIAnimations;
class kx_ZombieAIAttackTrigger;
class kx_ZombieAudioManager;

struct ZombieAttackInstance {
    engine::Ref<kx_ZombieAIAttackTrigger> enableObject;
};

class kx_ZombieAIModel : public engine::Behaviour {
public:
    static constexpr float kRemoveAfterDeath = 5;

    std::vector<ZombieAttackInstance> attacks;

    kx_ZombieAIAnimations* aiAnim();
    kx_BasicGoreSystem* goreSystem();
    kx_HitBoxManager* hitboxManager();
    kx_ZombieAudioManager* audioManager();

    // Each attack volume gets the agent and, as damage, the agent's bonus plus its attack's damage.
    void Initialize(kx_ZombieAIAgent* agent);
    // An index beyond the attacks (or an entry without a volume) changes nothing.
    void EnableAttackTrigger(bool active, int index);
    void OnDeath(bool isHeadShot, float directionAngle);
    bool dead() const { return dead_; }

private:
    engine::Ref<kx_ZombieAIAnimations> _aiAnim;
    engine::Ref<kx_BasicGoreSystem> _goreSystem;
    engine::Ref<kx_HitBoxManager> _hitBoxes;
    engine::Ref<kx_ZombieAudioManager> _audioManager;
    bool dead_ = false;
};

}  // namespace Vantor
