#pragma once
// A wall the players of one team walk through and the others collide with.
// In modes without two teams it is switched off for the whole match.

#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/core/Behaviour.h"

namespace Vantor {

class kx_ForceFieldWall : public engine::Behaviour {
public:
    Team allowedTeam = Team::Team1;
    bool disableOnFFAModes = true;
    std::vector<engine::Ref<engine::Collider>> colliders;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLocalSpawn();

private:
    std::uint64_t spawnId_ = 0;
};

}  // namespace Vantor
