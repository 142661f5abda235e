#pragma once
// The scene's spawn points and the choice of one for a team, at random or in
// turn (one turn index shared by every team).

#include <vector>

#include "match/spawn/kx_SpawnPointBase.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_KillCamBase;

class kx_SpawnPointManager : public engine::Behaviour {
public:
    enum class SpawnMode : int { Random = 1, Sequential = 2 };

    static kx_SpawnPointManager* Instance();

    SpawnMode spawnMode = SpawnMode::Random;
    bool drawSpawnPoints = true;  // editor markers only
    engine::Ref<kx_KillCamBase> killCameraInstance;  // the scene's kill camera
    std::vector<engine::Ref<kx_SpawnPointBase>> spawnPoints;
    int currentSpawnpoint = -1;

    // Registers a point once; nothing without a manager.
    static void AddSpawnPoint(kx_SpawnPointBase* point);

    void GetPlayerSpawnPosition(Team team, engine::Vector3& position, engine::Quaternion& rotation);
    kx_SpawnPointBase* GetSpawnPointForTeam(Team team);
    kx_SpawnPointBase* GetSpawnPointForTeam(Team team, SpawnMode mode);
    kx_SpawnPointBase* GetSingleRandom();

private:
    // The registered points still alive; searches the scene when none is registered.
    std::vector<kx_SpawnPointBase*> LivePoints();
};

}  // namespace Vantor
