#pragma once
// The places zombies come from: each point registers with the scene's handler
// while enabled, and the handler hands them out in turn.

#include <vector>

#include "platform/core/Engine.h"

namespace Vantor {

class kx_ZombieSpawnPoint : public engine::Behaviour {
public:
    bool autoRegister = true;

    void OnEnable() override;
    void OnDisable() override;
    // Registers on demand (a point placed with autoRegister off).
    void Register();
};

class kx_ZombieSpawnPointHandler : public engine::Behaviour {
public:
    // The scene's handler (searched once and cached), or null.
    static kx_ZombieSpawnPointHandler* Instance();

    // False without a handler or when the point is listed already.
    static bool RegisterSpawnPoint(kx_ZombieSpawnPoint* point);
    // False without a handler or when the point is not listed.
    static bool UnregisterSpawnPoint(kx_ZombieSpawnPoint* point);

    // The next point in turn: the index moves on before it is read, so the first call gives the
    // point at index 1 (index 0 when there is only one). Null, with a log line, without points.
    engine::Transform* GetSpawnPoint();

    std::vector<engine::Ref<kx_ZombieSpawnPoint>> allSpawnPoints;
    int currentSpawnPoint = 0;
};

}  // namespace Vantor
