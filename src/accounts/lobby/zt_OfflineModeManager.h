#pragma once
// The offline match screen (scene "OfflineMode"): map, mode, player count,
// time, goal, camera and vehicle options for a match against bots without the
// realtime service. Its start of the match writes the chosen settings into the
// static record below, which outlives scene changes and is read by the map
// scene's offline room, and loads the map's scene.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "accounts/lobby/kx_VantorRoomPreview.h"
#include "foundation/config/GameModeSettings.h"
#include "foundation/types/KitEnums.h"
#include "foundation/ui/MapInfo.h"
#include "platform/core/Engine.h"
#include "platform/ui/InputField.h"

namespace Vantor::Runtime::Settings {
class kx_SingleSettingsBinding;
}

namespace Vantor {

class zt_OfflineModeManager : public engine::Behaviour {
public:
    class OfflineModeRoomInfo {
    public:
        // True while the current match was started from the offline match screen.
        static thread_local bool IsOfflineMode;
        static thread_local Vantor::GameMode GameMode;
        static thread_local std::optional<Internal::Structures::MapInfo> MapInfo;
        static thread_local bool WithBots;
        static thread_local bool AutoTeamSelection;
        static thread_local bool FriendlyFire;
        static thread_local bool WithVehicle;
        static thread_local bool IsFpp;
        static thread_local int MaxPlayers;
        static thread_local int MatchTime;  // seconds
        static thread_local int GameModeGoal;

        // Back to the initial values (tests, a new run on the same thread).
        static void Reset();
    };

    // What the screen's options stand at when the match starts (indices into the chosen mode's lists).
    struct Choice {
        int players = 0;
        int time = 0;
        int goal = 0;
        int camera = 0;
        bool vehicles = false;
        bool bots = true;
    };

    using Selector = engine::Ref<Runtime::Settings::kx_SingleSettingsBinding>;

    static constexpr const char* kSceneName = "OfflineMode";
    // How long the screen waits for the account client's running requests before it removes the client.
    static constexpr float kAccountIdleWaitSeconds = 10;

    // The screen of the loaded scenes, or null.
    static zt_OfflineModeManager* Instance();

    Selector MapSettingsSelector, MaxPlayersSelector, GameGoalSelector, TimeLimitSelector, GameModeSelector,
        MaxPingSelector, BotsActiveSelector, FriendlyFireSelector, PerRoundSelector, TeamSelectionSelector,
        SpectatorActiveSelector, VehiclesActiveSelector, CameraViewTypeSelector;
    engine::Ref<engine::ui::InputField> roomInputField, roomPasswordInputField;
    engine::Ref<kx_VantorRoomPreview> roomPreview;
    // The modes of the current map.
    std::vector<GameModeSettings> allModes;
    std::string defaultRoomName = "Server";
    // The unit words of the player and time options.
    std::array<std::string, 2> endPoints{"Players", "Minute"};

    // Offline play runs without the account client: it is removed once it has no request running.
    void Start() override;
    void Update() override;

    void SetupSelectors();
    void SetupGameModeDependentsSelectors();
    std::vector<GameModeSettings> GetModesForCurrentMap();
    // The game data's enabled modes that offline play allows, in order.
    static std::vector<GameModeSettings> GetGameModes();
    // The game data's enabled maps, in order (read once per screen).
    const std::vector<Internal::Structures::MapInfo>& MapList();
    // The map at the map option, or null.
    const Internal::Structures::MapInfo* CurrentMap();
    // The mode at the mode option, or null.
    const GameModeSettings* CurrentGameMode();
    // The index of the mode option.
    int GameMode() const;
    // The screen's options as the start of the match reads them.
    Choice CurrentChoice() const;

    void OnChangeMap(int option);
    void OnChangeGameMode(int option);
    // Switching "private" off empties the password field.
    void OnChangeRoomPrivate(bool isPrivate);
    void OpenOfflineRoom() { BuildOfflineRoom(); }
    // Fills the record from the current map, mode and options and loads the map's scene.
    void BuildOfflineRoom();
    // Back to the sign-in scene, disconnected and without the local nickname.
    void SwitchToOnlineMode();

    // The start of the match for `mode` on `map` with the options of `choice`: fills the record and
    // gives the map's scene name (the scene is not loaded).
    static std::string BuildOfflineRoom(const GameModeSettings& mode, const Internal::Structures::MapInfo& map,
                                        const Choice& choice);

    // The runner's offline match: `mode` on the first enabled map that allows it, started as from the
    // screen with its first options, bots on and the time option of `matchTime` seconds (the mode's
    // shortest time limit when not given; a length the mode does not offer is kept as given). The map's
    // scene name, or nothing and `error` set.
    static std::optional<std::string> PrepareOfflineMatch(Vantor::GameMode mode, std::optional<int> matchTime,
                                                          std::string& error);

private:
    void ReleaseAccountClient();

    std::optional<std::vector<Internal::Structures::MapInfo>> maps_;
    bool waitingForAccount_ = false;
    float accountWaitStart_ = 0;
};

}  // namespace Vantor
