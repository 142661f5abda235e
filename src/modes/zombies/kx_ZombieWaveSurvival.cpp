#include "modes/zombies/kx_ZombieWaveSurvival.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_ZombieWaveSurvival> t_instance;
}

kx_ZombieWaveSurvival* kx_ZombieWaveSurvival::Instance() { return FindCachedInScene(t_instance); }

void kx_ZombieWaveSurvival::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_EventHandler::askEveryoneDead.Add(this, [this] { return AlivePlayers.empty(); });
}

void kx_ZombieWaveSurvival::OnDisable() {
    kx_EventHandler::askEveryoneDead.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

}  // namespace Vantor
