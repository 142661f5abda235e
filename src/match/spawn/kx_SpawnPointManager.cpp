/*
 * Keeps the scene's spawn points and picks one for a team. Points enter through AddSpawnPoint, and
 * each choice starts from LivePoints, which drops the dead ones and searches the scene when none
 * is left. GetPlayerSpawnPosition takes the whole path from team to point to position, and gives
 * the world origin when no point fits.
 */
#include "match/spawn/kx_SpawnPointManager.h"

#include <algorithm>

#include "foundation/net/kx_Extensions.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/math/Random.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_SpawnPointManager> t_instance;
}

kx_SpawnPointManager* kx_SpawnPointManager::Instance() { return FindCachedInScene(t_instance); }

void kx_SpawnPointManager::AddSpawnPoint(kx_SpawnPointBase* point) {
    kx_SpawnPointManager* manager = Instance();
    if (!manager || !point) return;
    auto& list = manager->spawnPoints;
    // A point registers each time it is enabled; listed twice, it would get double the chance or
    // two turns.
    if (std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == point; })) return;
    list.emplace_back(point);
}

std::vector<kx_SpawnPointBase*> kx_SpawnPointManager::LivePoints() {
    std::erase_if(spawnPoints, [](const auto& r) { return !r; });
    if (spawnPoints.empty()) {
        // Initialize leads back to AddSpawnPoint, which fills the list that is read just below.
        for (kx_SpawnPointBase* point : engine::FindObjectsOfType<kx_SpawnPointBase>()) point->Initialize();
    }
    std::vector<kx_SpawnPointBase*> points;
    for (const auto& r : spawnPoints)
        if (r) points.push_back(r.get());
    return points;
}

kx_SpawnPointBase* kx_SpawnPointManager::GetSpawnPointForTeam(Team team) { return GetSpawnPointForTeam(team, spawnMode); }

kx_SpawnPointBase* kx_SpawnPointManager::GetSpawnPointForTeam(Team team, SpawnMode mode) {
    const std::vector<kx_SpawnPointBase*> points = LivePoints();
    if (points.empty()) {
        engine::Debug::LogWarning("There's not spawnpoints in this scene.");
        return nullptr;
    }
    // A player without a team uses the points marked All. The match is exact, so those points are
    // not offered to a named team.
    const Team wanted = team == Team::None ? Team::All : team;
    std::vector<kx_SpawnPointBase*> candidates;
    for (kx_SpawnPointBase* p : points)
        if (p->team == wanted) candidates.push_back(p);
    if (candidates.empty()) {
        engine::Debug::LogWarning("There's not spawnpoints for the team: " + kx_Extensions::GetTeamName(team));
        return nullptr;
    }
    const int count = static_cast<int>(candidates.size());
    if (mode != SpawnMode::Sequential) {
        // A spectator gets no point on this branch, even where spectator points exist, so
        // GetPlayerSpawnPosition falls back to the origin.
        if (team == Team::Spectator) return nullptr;
        return candidates[static_cast<std::size_t>(engine::Random::Range(0, count))];
    }
    // Teams with different numbers of points share the index, so it is wrapped to this team's
    // count: after 4, with 3 candidates, 5 % 3 = 2. Adding count before the second remainder keeps
    // a negative index in range; the initial -1 leads to 0.
    currentSpawnpoint = ((currentSpawnpoint + 1) % count + count) % count;
    return candidates[static_cast<std::size_t>(currentSpawnpoint)];
}

// Ignores teams and spawnMode, and leaves the turn index where it is.
kx_SpawnPointBase* kx_SpawnPointManager::GetSingleRandom() {
    const std::vector<kx_SpawnPointBase*> points = LivePoints();
    if (points.empty()) return nullptr;
    return points[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
}

void kx_SpawnPointManager::GetPlayerSpawnPosition(Team team, engine::Vector3& position, engine::Quaternion& rotation) {
    if (kx_SpawnPointBase* point = GetSpawnPointForTeam(team)) {
        point->GetSpawnPosition(position, rotation);
        return;
    }
    position = engine::Vector3::zero();
    rotation = engine::Quaternion::identity();
    engine::Debug::LogWarning("Couldn't found spawnpoint for team " + std::string(TeamName(team)) + " in this scene.");
}

}  // namespace Vantor
