#pragma once
// Base of every kit component: a networked behaviour with a cached network
// view and the look-ups components use all the time (is this object mine,
// which game mode the room plays, is it a mode without teams).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

class kx_NetworkHelper : public engine::Behaviour {
public:
    // The network view on this object (cached on first use), or null.
    engine::net::NetworkView* networkView() const;

    bool isMine() const;
    static bool isConnected();
    static bool isRoomReady();

    // The room's mode, read once and kept (FFA outside a room).
    GameMode GetGameMode();
    // The same look-up on every call, never cached.
    GameMode GetGameModeUpdated() const;
    bool isOneTeamMode();
    bool isOneTeamModeUpdate() const;
    static bool IsOneTeam(GameMode mode);

    static std::string LocalName();
    static engine::net::PlayerPtr LocalPlayer();
    static std::string myTeam();
    static std::string GetTeam(const engine::net::PlayerPtr& player);
    static Team GetTeamEnum(const engine::net::PlayerPtr& player);
    static std::vector<engine::net::PlayerPtr> GetPlayersInTeam(const std::string& team);

    static engine::GameObject* FindPlayerRoot(std::int32_t viewID);
    static engine::net::NetworkView* FindPlayerView(std::int32_t viewID);
    static engine::GameObject* FindNetworkPlayerObject(const engine::net::PlayerPtr& player);
    static engine::net::NetworkView* GetNetworkView(const engine::GameObject* object);

    engine::Transform* Root() const;
    engine::Transform* Parent() const;
    void CheckViewAllocation();

    GameMode mGameMode = GameMode::FFA;
    std::vector<engine::net::PlayerPtr> PlayerList;
    bool GameModeDownloaded = false;

private:
    mutable engine::Ref<engine::net::NetworkView> view_;
    mutable bool viewLooked_ = false;
};

}  // namespace Vantor
