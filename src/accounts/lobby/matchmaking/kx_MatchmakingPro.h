#pragma once
// One-button matchmaking: for a chosen mode it looks for a joinable public
// room of that mode in the lobby's room list and joins it, or creates a room
// with settings derived from the mode; "random" joins any room or, when none
// can be joined, makes a random match. Rooms are made through the lobby
// controller, which then loads the map as for any joined room.

#include <map>
#include <string>

#include "foundation/config/GameModeSettings.h"
#include "foundation/ui/MapInfo.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"
#include "platform/ui/Button.h"

namespace Vantor::Addon::MatchMakingPro {

class kx_MatchmakingPro : public engine::Behaviour,
                          public engine::net::IMatchmakingCallbacks,
                          public engine::net::ILobbyCallbacks,
                          public engine::net::IInRoomCallbacks {
public:
    // The matchmaking controller of the loaded scenes (searched once and cached), or null.
    static kx_MatchmakingPro* Instance();

    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Button> playButton, secondaryPlayButton;
    std::map<std::string, engine::net::RoomInfo> cachedRoomList;
    bool findingMatch = false;
    bool waitingForAnotherPlayer = false;

    void OnEnable() override;
    // Sets up the play buttons (the scene assigns them after creation) and hides the window.
    void Start() override;
    void OnDisable() override;

    void FindMatchForGameMode(const GameModeSettings& mode);
    void PlayRandomMode();
    void CancelMatchmaking();
    void SetActive(bool active);
    bool IsActive() const;

    // Service callbacks.
    void OnRoomListUpdate(const std::vector<engine::net::RoomInfo>& rooms) override;
    void OnLeftLobby() override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnJoinRandomFailed(int code, const std::string& message) override;
    void OnLeftRoom() override;
    void OnPlayerEnteredRoom(const engine::net::PlayerPtr& player) override;

private:
    void SetupPlayButton(engine::Ref<engine::ui::Button>& button);
    void UpdateCachedRoomList(const std::vector<engine::net::RoomInfo>& rooms);
    engine::Routine SearchRoutine(GameModeSettings mode);
    engine::Routine RandomRoutine();
    // Ends a search that is still waiting: it joins or creates nothing afterwards.
    void StopSearch();
    void MakeRandomMatch();
    void CreateRoomForMode(const GameModeSettings& mode, const Internal::Structures::MapInfo* map);
    // Stops the search with the state "No Game Found" on page 0 (a warning says why).
    void NoGameFound(const std::string& why);

    bool randomJoinAsked_ = false;  // the random join in flight is ours
    bool listening_ = false;
};

}  // namespace Vantor::Addon::MatchMakingPro
