/*
 * Keeps the list of zombie spawn points in a scene and hands them out in rotation. A point adds
 * itself when enabled, or through Register, and removes itself when disabled; both go through
 * static calls that find the scene's handler. GetSpawnPoint drops dead entries, advances the index
 * and returns the transform.
 */
#include "modes/zombies/kx_ZombieSpawnPoint.h"

#include <algorithm>

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_ZombieSpawnPointHandler> t_handler;
}

void kx_ZombieSpawnPoint::OnEnable() {
    if (autoRegister) Register();
}

// Runs whether or not the point registered itself; removing an unlisted point changes nothing.
void kx_ZombieSpawnPoint::OnDisable() { kx_ZombieSpawnPointHandler::UnregisterSpawnPoint(this); }

void kx_ZombieSpawnPoint::Register() { kx_ZombieSpawnPointHandler::RegisterSpawnPoint(this); }

kx_ZombieSpawnPointHandler* kx_ZombieSpawnPointHandler::Instance() { return FindCachedInScene(t_handler); }

bool kx_ZombieSpawnPointHandler::RegisterSpawnPoint(kx_ZombieSpawnPoint* point) {
    kx_ZombieSpawnPointHandler* handler = Instance();
    if (!handler || !point) return false;
    auto& list = handler->allSpawnPoints;
    // A point listed twice would get two turns in each rotation.
    if (std::any_of(list.begin(), list.end(), [point](const auto& p) { return p.get() == point; })) return false;
    list.emplace_back(point);
    return true;
}

bool kx_ZombieSpawnPointHandler::UnregisterSpawnPoint(kx_ZombieSpawnPoint* point) {
    kx_ZombieSpawnPointHandler* handler = Instance();
    if (!handler || !point) return false;
    auto& list = handler->allSpawnPoints;
    auto it = std::find_if(list.begin(), list.end(), [point](const auto& p) { return p.get() == point; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

engine::Transform* kx_ZombieSpawnPointHandler::GetSpawnPoint() {
    // Points destroyed without their disable (a scene unload) drop out here.
    allSpawnPoints.erase(std::remove_if(allSpawnPoints.begin(), allSpawnPoints.end(), [](const auto& p) { return !p; }),
                         allSpawnPoints.end());
    // Tested after the clean-up and before the modulo below, which would otherwise divide by zero.
    if (allSpawnPoints.empty()) {
        engine::Debug::LogError("There are no zombie spawn points in this scene; no zombie is spawned.");
        return nullptr;
    }
    const int count = static_cast<int>(allSpawnPoints.size());
    // With 3 points the index goes 0, 1, 2, 0. If the list has shrunk from 5 to 3 while the index
    // was 4, (4 + 1) % 3 gives 2, still in range. Adding count before the second modulo brings a
    // negative index back into range.
    currentSpawnPoint = ((currentSpawnPoint + 1) % count + count) % count;
    return allSpawnPoints[static_cast<std::size_t>(currentSpawnPoint)]->transform();
}

}  // namespace Vantor
