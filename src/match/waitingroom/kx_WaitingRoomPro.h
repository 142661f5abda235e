#pragma once
// The master client's room settings window of the waiting room, and the
// team-change buttons of the screen. The window takes its option lists from
// the lobby's room creation form and writes the master's choices into the
// room's properties.

#include <string>
#include <vector>

#include "foundation/config/GameModeSettings.h"
#include "foundation/events/kx_Event.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "match/waitingroom/kx_WaitingRoomBase.h"
#include "platform/ui/Button.h"

namespace Vantor {

class kx_WaitingRoomPro : public kx_NetworkHelper {
public:
    // The window of the loaded scenes (searched once and cached), or null.
    static kx_WaitingRoomPro* Instance();

    engine::Ref<engine::GameObject> RoomSettingsButton, RoomSettingsPanel;
    // [0] move to Team1, [1] move to Team2.
    std::vector<engine::Ref<engine::ui::Button>> changeTeamButtons;
    using Selector = engine::Ref<Runtime::Settings::kx_SingleSettingsBinding>;
    Selector mapSelector, maxPlayersSelector, gameModeSelector, timeLimitSelector, goalSelector, pingSelector,
        botsActiveSelector, friendlyFireSelector, spectatorActiveSelector, vehiclesActiveSelector, cameraViewSelector;
    std::string lastRoom;
    engine::Ref<kx_WaitingRoomUIBase> waitingRoomUI;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The settings button shows only to the master client, outside TG and competitive matchmaking.
    void ShowSettingsButton();
    void UpdateChangeButtons();
    void ChangeTeam(int team);

    // The settings button: the window shows; for a room it has not loaded yet, after 0.5 s it takes the
    // creation form's options and selects the room's current values.
    void OpenRoomSettings();
    // The master client writes the window's choices that differ from the room's values (nothing when none
    // does); other clients write nothing.
    void ConfirmRoomSettings();
    void OnMapChange(int option = 0);
    void OnGameModeChange(int option = 0);
    // The lobby's modes allowed on the map of the selected map option.
    std::vector<GameModeSettings> GetModesForCurrentMap() const;

private:
    engine::Routine LoadRoomSettings();
    // Each selector on the option of the room's current value.
    void SelectRoomValues();

    kx_ListenerId propertiesId_ = 0, enteredId_ = 0, joinedId_ = 0, masterId_ = 0;
    // The window is taking the room's values: its selectors do not hold them yet.
    bool loading_ = false;
};

}  // namespace Vantor
