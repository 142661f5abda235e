#include "match/room/kx_RoomMenu.h"

#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_RoomMenu> t_instance;
}

kx_RoomMenu* kx_RoomMenu::Instance() { return FindCachedInScene(t_instance); }

void kx_RoomMenu::LeaveRoom(bool /*save*/) {
    if (kx_RoomNetwork::InRoom()) kx_RoomNetwork::LeaveRoom();
}

void kx_RoomMenu::OnApplicationQuit() { isApplicationQuitting = true; }

}  // namespace Vantor
