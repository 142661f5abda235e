#include "accounts/lobby/kx_Lobby.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_Lobby> t_instance;
}

kx_Lobby* kx_Lobby::Instance() { return FindCachedInScene(t_instance); }

void kx_Lobby::Awake() { LoadGameModes(); }

void kx_Lobby::LoadGameModes() {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return;
    GameModes.clear();
    for (const GameModeSettings& mode : data->gameModes)
        if (mode.isEnabled) GameModes.push_back(mode);
}

}  // namespace Vantor
