#pragma once
// The lobby's room creation form: its option selectors, filled from the maps
// offered for rooms, the modes allowed on the chosen map and the chosen
// mode's player counts, time limits, goals and camera views; the room name
// and password fields; and the readers the room creator builds a room from.

#include <array>
#include <string>
#include <vector>

#include "foundation/config/GameModeSettings.h"
#include "foundation/ui/MapInfo.h"
#include "accounts/lobby/kx_VantorRoomPreview.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "platform/core/Engine.h"
#include "platform/ui/InputField.h"

namespace Vantor {

class kx_LobbyRoomCreatorUI : public engine::Behaviour {
public:
    using Selector = engine::Ref<Runtime::Settings::kx_SingleSettingsBinding>;

    // The form of the loaded scenes, hidden ones included (searched once and cached), or null.
    static kx_LobbyRoomCreatorUI* Instance();

    Selector MapSettingsSelector, MaxPlayersSelector, GameGoalSelector, TimeLimitSelector, GameModeSelector,
        MaxPingSelector, BotsActiveSelector, FriendlyFireSelector, PerRoundSelector, TeamSelectionSelector,
        SpectatorActiveSelector, VehiclesActiveSelector, CameraViewTypeSelector;
    engine::Ref<engine::ui::InputField> roomInputField, roomPasswordInputField;
    // The map preview (shown on each map change).
    engine::Ref<kx_VantorRoomPreview> roomPreview;
    // The modes offered for the current map.
    std::vector<GameModeSettings> allModes;
    std::string defaultRoomName = "Server";
    // The words after the player counts and the minutes; the localized plurals of "player" and "minute"
    // replace them at set-up when the language has those texts.
    std::array<std::string, 2> endPoints{"Players", "Minute"};

    // Fills every selector: maps, the modes of the selected map, pings, then the mode's own options.
    void SetupSelectors();
    // Sets the form up unless it already is (the waiting room reads it even when it was never shown).
    void EnsureSetUp() {
        if (!setUp_) SetupSelectors();
    }
    // The options that depend on the selected map and mode, each list back on its first option.
    void SetupGameModeDependentsSelectors();
    // The lobby's modes allowed on the selected map.
    std::vector<GameModeSettings> GetModesForCurrentMap() const;
    void OnChangeMap(int option);
    void OnChangeGameMode(int option);
    // Switching "private" off empties the password.
    void OnChangeRoomPrivate(bool isPrivate);

    // Readers of the form.
    const Internal::Structures::MapInfo* Map() const;
    // The selected mode of allModes (computed when not set yet); null without modes.
    const GameModeSettings* CurrentGameMode();
    int MaxPlayer();
    int Goal();
    int TimeLimit();
    int MaxPing() const;
    std::string RoomName() const;
    std::string RoomPassword() const;
    bool IsPrivate() const { return isPrivate_; }
    bool FriendlyFire() const;
    bool BotsActive() const;
    bool AutoTeamSelection() const;
    bool SpectatorsActive() const;
    bool VehiclesActive() const;
    bool GamePerRound() const;
    std::string CameraViewType() const;

    // The option texts both room forms show for a mode.
    static std::string ModeDisplayName(const GameModeSettings& mode);
    static std::vector<std::string> GoalOptions(const GameModeSettings& mode);
    static std::vector<std::string> CameraViewOptions(const GameModeSettings& mode);
    // The room's camera text of a mode's camera entry: the third-person text for "TPP", else first person.
    static std::string CameraViewText(const std::string& entry);
    // The localized plural of `key`; `fallback` when the language has no such text.
    static std::string PluralText(const char* key, const std::string& fallback);

private:
    bool setUp_ = false;
    bool isPrivate_ = false;
};

}  // namespace Vantor
