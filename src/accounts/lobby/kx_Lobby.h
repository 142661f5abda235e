#pragma once
// The lobby's network controller ("MainMenu"): the player's nickname, the connection to the realtime
// service (custom authentication for signed-in accounts, regions), the single-session check, the lobby
// and its room list, joining (protected rooms by password digest), the move to the map scene, the
// reactions to disconnections, sign-out and the offline screen. Room making: the three CreateRoom
// overloads, competitive rooms, unique room names and quick match (kx_LobbyRooms.cpp).

#include <optional>
#include <string>
#include <vector>

#include "foundation/config/GameModeSettings.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_Event.h"
#include "foundation/net/VantorRoomInfo.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "platform/net/Callbacks.h"

namespace Vantor {

namespace Internal::Structures {
enum class LobbyConnectionState : int {
    Disconnected = 0,
    Connected = 1,
    Connecting = 2,
    Authenticating = 3,
    WaitingForUserName = 4,
    ChangingRegion = 5,
};
const char* LobbyConnectionStateName(LobbyConnectionState state);
}  // namespace Internal::Structures

class kx_Lobby : public kx_NetworkHelper,
                 public engine::net::IConnectionCallbacks,
                 public engine::net::IMatchmakingCallbacks,
                 public engine::net::ILobbyCallbacks {
public:
    using LobbyConnectionState = Internal::Structures::LobbyConnectionState;
    enum class RandomStatus : int { CHECK_FOR_UNIQUE_AND_GENERATE = 0, GENERATE_UNIQUE_RANDOM = 1 };

    // Told to the player when the chosen map's bundle is not downloaded.
    static constexpr const char* kMapNotDownloaded =
        "This map hasn't been downloaded correctly, Please go to setting and re-download";
    // A unique-name draw gives up after this many tries and numbers a drawn name instead.
    static constexpr int kMaxNameDraws = 406;

    // The lobby of the loaded scenes (searched once and cached), or null.
    static kx_Lobby* Instance();

    SeverRegionCode DefaultServer = SeverRegionCode::usw;
    bool ShowNetworkStatistics = false;
    // Maximum-ping options (ms) of the room forms; the chosen one is "rMp".
    std::vector<int> MaxPing = {100, 200, 500, 1000};
    // The names of the rooms the room list shows now.
    std::vector<std::string> roomLists;
    LobbyConnectionState connectionState = LobbyConnectionState::Disconnected;
    int CurrentMaxPing = 0;
    // The chosen region's code value; -1: none (connect with the service settings).
    int ServerRegionID = -1;
    // The modes offered for rooms: the game data's enabled modes.
    std::vector<GameModeSettings> GameModes;
    bool rememberMe = false;
    // The name of the room this client asked to create last (never listed to itself).
    std::string justCreatedRoomName;
    // The nickname waiting for the session check, or the generated guest name.
    std::string CachePlayerName;
    kx_Event<> onShowMenu{"onShowMenu"};
    // The protected room the player is trying to join.
    std::optional<engine::net::RoomInfo> checkingRoom;
    bool quittingApp = false;
    bool isSeekingMatch = false;
    bool alreadyLoadHome = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

    // Connection --------------------------------------------------------------------------
    void ConnectRealtime();
    void ConnectToServerRegion(int id, bool initialConnection);
    void DelayDisconnect();
    void Disconect();
    void SetLobbyChat(bool connect);
    // Raised by SetLobbyChat when the game data uses the lobby chat: true connects it, false stops it.
    static thread_local kx_Event<bool> LobbyChatSwitch;

    // Nickname and lobby entry -------------------------------------------------------------
    void SetNickName(std::string nick);
    void GetPlayerName();
    void GeneratePlayerName();
    void SetPlayerName(const std::string& name);
    bool EnterPassword(const std::string& password);
    void GoToMainMenu();
    void SetRememberMe(bool remember) { rememberMe = remember; }

    // Room list and joining ------------------------------------------------------------------
    void ServerList(const std::vector<engine::net::RoomInfo>& rooms);
    // What every lobby entry starts from: the creation form set up again, the message queue running.
    void ResetValues();
    void CheckRoomPassword(const engine::net::RoomInfo& room) { checkingRoom = room; }
    // Joins the protected room being checked with that password (the server compares its digest).
    // True when a join was asked, or when it would be but the own ping is at or over the room's limit
    // (then the "max room ping" pop-up shows); false without a room, for a full room or an empty password.
    bool SetRoomPassworld(const std::string& password);

    // Scenes ------------------------------------------------------------------------------------
    void LoadLocalLevel(const std::string& scene);
    void OpenOfflineMode();
    void RefreshRoomList();
    void RepairResources();
    void SignOut();
    void QuitApplication();
    void SetUpGameModes();

    // Room making (kx_LobbyRooms.cpp) ------------------------------------------------------------
    // The room keys listed in the lobby, in their listing order.
    static const std::vector<std::string>& LobbyListedKeys();
    // CHECK_FOR_UNIQUE_AND_GENERATE: the name, or a free city name when a listed room has it already;
    // GENERATE_UNIQUE_RANDOM: a free city name. Names are checked against the rooms the lobby lists.
    static std::string GetUniqueNonExistsRoomName(const std::string& name, RandomStatus status);
    // Creates a room from the creation form; false (with the lobby message) when the chosen map's bundle is
    // missing while map downloads are on, or when the service refuses the request.
    bool CreateRoom();
    bool CreateRoom(const VantorRoomInfo& info) { return CreateRoom(info, true, true); }
    bool CreateRoom(const VantorRoomInfo& info, bool isOpen, bool isVisible);
    bool CreateCompetitiveRooms(const VantorRoomInfo& info);
    // Quick match: after 3 s a random join; with none to join, a random (or competitive) room is made.
    void AutoMatch();
    // The records quick match makes when no room could be joined.
    VantorRoomInfo RandomRoomInfo() const;
    VantorRoomInfo CompetitiveRoomInfo() const;
    // The room options every room made here has.
    static engine::net::RoomOptions RoomOptionsFor(const VantorRoomInfo& info, bool isOpen, bool isVisible);

    // Service callbacks ------------------------------------------------------------------------------
    void OnConnected() override;
    void OnConnectedToMaster() override;
    void OnDisconnected(engine::net::DisconnectCause cause) override;
    void OnCustomAuthenticationResponse(const engine::net::NetHashtable& data) override;
    void OnCustomAuthenticationFailed(const std::string& message) override;
    void OnJoinedLobby() override;
    void OnRoomListUpdate(const std::vector<engine::net::RoomInfo>& rooms) override;
    void OnJoinedRoom() override;
    void OnJoinRandomFailed(int code, const std::string& message) override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnFriendListUpdate(const std::vector<engine::net::FriendInfo>& friends) override;

    // The authentication failure last reported, shown by the connection dialog.
    const std::string& LastAuthenticationFailure() const { return authFailure_; }

private:
    engine::Routine InitialLoad();
    engine::Routine MoveToMap();
    engine::Routine SeekMatch();
    void ShowLoading(const std::string& text);
    void HideLoading(float delay);
    void FirstFrameChecks();
    // The custom-authentication values of a signed-in account (none otherwise).
    void BuildAuthValues();
    void ConnectionDialog(const std::string& text, const std::string& confirmLabel, std::function<void()> onConfirm);
    // The room creation asked and not yet answered (for its refusal).
    bool creating_ = false;
    // A random join that AutoMatch asked and not yet answered.
    bool seekingRandomJoin_ = false;
    bool firstFrameDone_ = false;
    bool redirected_ = false;  // sent to the sign-in scene: nothing else runs
    std::string authFailure_;
};

}  // namespace Vantor
