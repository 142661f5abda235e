#include "modes/zombies/kx_ZombieWaveSurvival.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_ZombieWaveSurvival> t_instance;
}

kx_ZombieWaveSurvival* kx_ZombieWaveSurvival::Instance() { return FindCachedInScene(t_instance); }

}  // namespace Vantor
