#pragma once
// The lobby's room list and its rows: the rooms the lobby lists (open, visible, not gone), one row each
// with the room's map, mode, players, goal and ping limit, and the checks before joining one.

#include <map>
#include <string>

#include "foundation/ui/UIListHandler.h"
#include "platform/core/Engine.h"
#include "platform/net/Room.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_Lobby;

class kx_LobbyRoomListBase : public engine::Behaviour {
public:
    // The room list of the loaded scenes (hidden ones included), or null.
    static kx_LobbyRoomListBase* Instance();
    virtual void SetRoomList(const std::vector<engine::net::RoomInfo>& update) = 0;
    virtual void ClearList() = 0;
};

class kx_LobbyRoomList : public kx_LobbyRoomListBase {
public:
    Internal::UIListHandler roomListHandler;
    engine::Ref<engine::ui::Text> NoRoomText;
    engine::Ref<engine::GameObject> NoRoomContainer;
    // Listed rooms by name.
    std::map<std::string, engine::net::RoomInfo> cachedRoomList;

    void Awake() override;
    void SetRoomList(const std::vector<engine::net::RoomInfo>& update) override;
    void ClearList() override;

private:
    void Rebuild();
};

class kx_RoomListItemUIBase : public engine::Behaviour {
public:
    virtual void SetInfo(const engine::net::RoomInfo& room) = 0;
};

class kx_RoomListItemUI : public kx_RoomListItemUIBase {
public:
    static constexpr const char* kMapNotOnDevice = "This map is not available on this device";

    engine::Ref<engine::ui::Text> RoomNameText, MapNameText, PlayersText, GameModeText, PingText, MaxKillText;
    engine::Ref<engine::ui::Image> MapImage;
    engine::Ref<engine::GameObject> JoinButton, FullText, PrivateUI;
    engine::net::RoomInfo cacheInfo;

    void SetInfo(const engine::net::RoomInfo& room) override;
    // The join button: map bundle, then ping, then password, then a full room; else a join by name.
    void JoinRoom();

private:
    // The room's map is one this device has ("rLn" names a map of the game data).
    bool mapKnown_ = false;
};

}  // namespace Vantor
