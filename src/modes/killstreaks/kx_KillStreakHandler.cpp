#include "modes/killstreaks/kx_KillStreakHandler.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_KillStreakHandler> t_instance;
}

kx_KillStreakHandler* kx_KillStreakHandler::Instance() { return FindCachedInScene(t_instance); }

}  // namespace Vantor
