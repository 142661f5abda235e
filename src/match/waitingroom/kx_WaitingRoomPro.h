#pragma once
// The master client's room settings window of the waiting room, and the
// team-change buttons of the screen.

#include <vector>

#include "foundation/events/kx_Event.h"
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
    std::string lastRoom;
    engine::Ref<kx_WaitingRoomUIBase> waitingRoomUI;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The settings button shows only to the master client, outside TG and competitive matchmaking.
    void ShowSettingsButton();
    void UpdateChangeButtons();
    void ChangeTeam(int team);

private:
    kx_ListenerId propertiesId_ = 0, enteredId_ = 0, joinedId_ = 0;
};

}  // namespace Vantor
