/*
 * Hands a spawn point to the manager, which ignores one it already holds.
 */
#include "match/spawn/kx_SpawnPointBase.h"

#include "match/spawn/kx_SpawnPointManager.h"

namespace Vantor {

void kx_SpawnPointBase::Initialize() { kx_SpawnPointManager::AddSpawnPoint(this); }

}  // namespace Vantor
