#pragma once
// The jetpack on a player's back: the model shows while the player wears
// one; its flames play while it is in use.

#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/core/Behaviour.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace Vantor {

class JettpackVisual : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    std::string OnUseBoolAnim = "OnUse";
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> content;  // the jetpack model
    Team team = Team::None;                   // the group of the pickup it came from
    bool lastOnUse = false;
    bool OnUse = false;  // set each frame by the network component: the body flies

    void EnableJetpackVFX(bool enable);
    bool IsJetpackAlreadyEquipped() const;
    void Update() override;
};

}  // namespace Vantor
