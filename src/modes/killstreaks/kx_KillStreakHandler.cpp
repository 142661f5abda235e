#include "modes/killstreaks/kx_KillStreakHandler.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_KillStreakHandler> t_instance;
}

kx_KillStreakHandler* kx_KillStreakHandler::Instance() { return FindCachedInScene(t_instance); }

void kx_KillStreakHandler::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_EventHandler::onLocalAdrenalineShot.Add(this, [this] {
        if (Instance() == this) ++totalAdrenalineShot;
    });
}

void kx_KillStreakHandler::OnDisable() {
    kx_EventHandler::onLocalAdrenalineShot.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

}  // namespace Vantor
