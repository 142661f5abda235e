#pragma once
// The hit volume of one zombie attack. While enabled it hurts the first thing
// it touches once: something a zombie attacks instead of a player (through
// IZombieDamageable), or a player, whose damage record the master client
// builds and hands to that player's health.

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace Vantor {

class kx_ZombieAIAgent;

class kx_ZombieAIAttackTrigger : public engine::Behaviour {
public:
    engine::Ref<kx_ZombieAIAgent> agent;
    int damage = 0;
    bool damageWasApplied = false;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The volume also looks for what it overlaps each step (a body standing still inside it).
    void FixedUpdate() override;

    // One touched collider; what a contact does.
    void Touch(engine::Collider& other);
};

}  // namespace Vantor
