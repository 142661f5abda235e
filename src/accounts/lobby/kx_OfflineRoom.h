#pragma once
// Every map scene's offline room: outside a room, with offline play asked for
// (the game data, `forceOffline` or the offline match screen), it switches the
// room service to its offline mode and creates the local room "Offline Room"
// with the match's room properties, from the offline screen's record when it
// is set, else from the fields below.

#include "foundation/net/ServiceListener.h"
#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

class kx_OfflineRoom : public engine::Behaviour, public engine::net::IConnectionCallbacks {
public:
    static constexpr const char* kRoomName = "Offline Room";

    // The offline room builder of the loaded scenes, or null.
    static kx_OfflineRoom* Instance();

    GameMode gameMode = GameMode::FFA;
    bool forceOffline = false;
    bool withBots = false;
    bool autoTeamSelection = true;
    bool friendlyFire = false;
    bool withVehicle = false;
    bool isFPP = false;
    int maxPlayers = 1;
    int MatchTime = 9989;  // seconds
    int gameModeGoal = 100;
    RoundStyle roundStyle = RoundStyle::OneMacht;
    // Template of the persistent network facade, made when the scene finds none; without such a
    // template the game data's start-up makes it.
    static constexpr const char* kNetworkTemplate = "Vantor Network";
    std::string NetworkObject = kNetworkTemplate;

    void Awake() override;
    // An offline match starts with the stored settings applied (the lobby does it for online ones).
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnConnectedToMaster() override;

    // The room properties and options the offline room is created with.
    engine::net::RoomOptions OfflineRoomOptions() const;

private:
    void CreateOfflineRoom();

    ServiceListener listener_;
    bool offlineSetUp_ = false;
};

}  // namespace Vantor
