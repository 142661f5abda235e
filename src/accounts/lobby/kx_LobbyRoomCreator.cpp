#include "accounts/lobby/kx_LobbyRoomCreator.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_LobbyRoomCreator> t_instance;
}

kx_LobbyRoomCreator* kx_LobbyRoomCreator::Instance() { return FindCachedInScene(t_instance); }

void kx_LobbyRoomCreator::Awake() { LoadMaps(); }

void kx_LobbyRoomCreator::LoadMaps() {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return;
    MapList.clear();
    for (const auto& map : data->AllScenes)
        if (map.EnableMap) MapList.push_back(map);
}

}  // namespace Vantor
