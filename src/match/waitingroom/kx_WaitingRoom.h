#pragma once
// The pre-match waiting room: the ready marks (events 102 and 103), the
// master's start (the room property "WaitingState"), the team choice on entry
// and the loading of the map, from the downloaded map bundles when map
// downloads are on. Lives in the lobby scene.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/net/ServiceListener.h"
#include "match/waitingroom/kx_WaitingRoomBase.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

class kx_WaitingRoom : public kx_WaitingRoomBase,
                       public engine::net::IMatchmakingCallbacks,
                       public engine::net::IInRoomCallbacks,
                       public engine::net::IOnEventCallback {
public:
    enum class WaitingState : int { Waiting = 0, Started = 1 };

    // Told to the player when the room's map cannot be loaded.
    static constexpr const char* kMissingMapMessage =
        "This map hasn't been downloaded correctly, Please go to setting and re-download";

    // Actor numbers of the players marked ready.
    std::vector<std::int32_t> readyPlayers;
    // Raise options of this room's events: every player of the room, the sender too.
    static thread_local engine::net::RaiseEventOptions EventsAll;
    bool isLocalReady = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void StartGame() override;
    void JoinToTeam(Team team) override;
    void SetLocalPlayerReady() override;
    bool IsPlayerReady(const engine::net::PlayerPtr& player) const override;
    bool IsLocalReady() const override { return isLocalReady; }

    // Loads the room's map scene; false (with an error line) when its bundle is missing or holds no scene.
    bool LoadMap();
    void AutoJoinToTeam();
    // The team of an entrant in a two-team mode: Team2 when Team1 has more players, else Team1.
    static Team TeamForEntrant(int team1Players, int team2Players) {
        return team1Players > team2Players ? Team::Team2 : Team::Team1;
    }
    void SetWaitingState(WaitingState state);
    // The local player's "UserRole" and "TotalScore".
    void OnLocalEnterInWaitingRoom();

    // Room callbacks.
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnPlayerEnteredRoom(const engine::net::PlayerPtr& player) override;
    void OnPlayerLeftRoom(const engine::net::PlayerPtr& player) override;
    void OnRoomPropertiesUpdate(const engine::net::NetHashtable& changed) override;
    void OnPlayerPropertiesUpdate(const engine::net::PlayerPtr& player,
                                  const engine::net::NetHashtable& changed) override;
    void OnMasterClientSwitched(const engine::net::PlayerPtr& newMaster) override;
    void OnEvent(const engine::net::EventData& event) override;

    // The scene LoadMap would load for a room scene name; empty (with the reason) when none can be.
    static std::string SceneToLoad(const std::string& roomScene, std::string& error);
    static bool ShipsWithTheGame(const std::string& roomScene);

private:
    engine::Routine JoinRoutine();
    engine::Routine MoveRoutine();
    // The map could not be loaded: the loading display hides, the queue runs again, the player is told and
    // leaves the room.
    void MapLoadFailed();
    void OnReadyEvent(const engine::net::EventData& event, const engine::net::NetHashtable& payload);
    void OnReadyListEvent(const engine::net::EventData& event, const engine::net::NetHashtable& payload);
    void SendReadyList(const engine::net::PlayerPtr& player);
    void RefreshStates();
    static void FadeLobby(bool in, float seconds);


    ServiceListener listener_;
};

}  // namespace Vantor
