#pragma once
// A marker in a map where players of one team come into the match.

#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_SpawnPointBase : public engine::Behaviour {
public:
    Team team = Team::All;

    // Registers the point with the scene's spawn-point manager.
    virtual void Initialize();
    // A concrete position and rotation for the next player coming in here.
    virtual void GetSpawnPosition(engine::Vector3& position, engine::Quaternion& rotation) = 0;
};

}  // namespace Vantor
